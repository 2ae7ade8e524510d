#pragma once

class BusyGuard;
class Keyer;
class SendingView;
class TimerDispatch;
struct MainControls;
struct PalettePart;

// What every source keys with: the controls it lights and fills, the keyer it hands its
// characters and word spaces to, the view that shows the session and its word counts, the busy
// guard that lets it start (and owns the mode), and the timer dispatch that ticks it.
struct SourceWiring {
    MainControls& controls;
    Keyer& keyer;
    SendingView& view;
    BusyGuard& guard;
    TimerDispatch& dispatch;
    const PalettePart& palette;
};

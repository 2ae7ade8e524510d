#pragma once

class BusyGuard;
class Keyer;
struct MainControls;
struct Velkor1;

// Sends the test word PARIS over and over, one word and its word space per tick.
class ParisSource {
public:
    ParisSource(Velkor1& state, MainControls& controls, Keyer& keyer, BusyGuard& guard);

    void Paris_Click();
    void SendParisWord();

private:
    Velkor1& state_;
    MainControls& controls_;
    Keyer& keyer_;
    BusyGuard& guard_;
};

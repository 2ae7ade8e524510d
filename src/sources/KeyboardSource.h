#pragma once

class BusyGuard;
class ColourButton;
class Keyer;
class PortIo;
struct MainControls;
struct Velkor1;

// The keyboard as a source: typed text sent as Morse, or any key used as a straight key.
class KeyboardSource {
public:
    KeyboardSource(Velkor1& state, MainControls& controls, Keyer& keyer, BusyGuard& guard, PortIo& port);

    void TextKey_Click();
    void MorseKey_Click();
    void Text1_KeyPress(int charCode);
    void Text1_KeyUp();
    void Text1_Click();

private:
    // Unlocks the display box for typing and starts the mode with its button lit.
    void startTyping(int mode, ColourButton* button);
    void keyLine(int level);

    Velkor1& state_;
    MainControls& controls_;
    Keyer& keyer_;
    BusyGuard& guard_;
    PortIo& port_;
};

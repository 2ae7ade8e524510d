#pragma once

class BusyGuard;
class ColourButton;
class Keyer;
struct MainControls;
struct Velkor1;

// The keyboard as a source: typed text sent as Morse, or any key used as a straight key. Typed
// keys are keyed in the order typed, each after what is being keyed.
class KeyboardSource {
public:
    KeyboardSource(Velkor1& state, MainControls& controls, Keyer& keyer, BusyGuard& guard);

    void TextKey_Click();
    void MorseKey_Click();
    void Text1_KeyPress(int charCode);
    void Text1_KeyUp();
    void Text1_Click();

private:
    // Unlocks the display box for typing and starts the mode with its button lit.
    void startTyping(int mode, ColourButton* button);

    Velkor1& state_;
    MainControls& controls_;
    Keyer& keyer_;
    BusyGuard& guard_;
};

#pragma once

#include "core/KeyingSource.h"
#include "sources/SourceWiring.h"

class ColourButton;
struct ActivityPart;
struct CodesPart;

// The keyboard as a source: typed text sent as Morse, or any key used as a straight key. Typed
// keys are handed to the keyer as they come, each keyed after what is being keyed, so the
// keyboard needs no ticks.
class KeyboardSource : public KeyingSource {
public:
    KeyboardSource(SourceWiring wiring, const CodesPart& codes, const ActivityPart& activity);

    void TextKey_Click();
    void MorseKey_Click();
    void Text1_KeyPress(int charCode);
    void Text1_KeyUp();
    void Text1_Click();

    // Keys come as events, not on ticks.
    void keyNext() override {}
    // A failed key leaves the mode running: the next key may key again.
    void keyingFailed() override {}

private:
    // Unlocks the display box for typing and starts the mode with its button lit.
    void startTyping(int mode, ColourButton* button);

    SourceWiring wiring_;
    const CodesPart& codes_;
    const ActivityPart& activity_;
};

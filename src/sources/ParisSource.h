#pragma once

#include "core/KeyingSource.h"
#include "sources/SourceWiring.h"

class StopHandler;
struct TextPart;

// Sends the test word PARIS over and over, one word and its word space per tick.
class ParisSource : public KeyingSource {
public:
    ParisSource(SourceWiring wiring, TextPart& text, StopHandler& stop);

    void Paris_Click();
    void keyNext() override { SendParisWord(); }
    // A port that fails under PARIS ends the mode.
    void keyingFailed() override;
    void SendParisWord();

private:
    SourceWiring wiring_;
    TextPart& text_;
    StopHandler& stop_;
};

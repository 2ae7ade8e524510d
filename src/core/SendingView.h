#pragma once

#include "core/KeyerEvents.h"

class Clock;
class ErrorNote;
struct ActivityFiles;
struct MainControls;
struct PalettePart;
struct WordCountPart;

// The main window's view of a sending mode: the look a session begins with (the word-rate
// labels, the TX notice, the dimmed buttons), the word counts as the keyer takes characters on,
// and the busy notice hidden after each word gap. It listens to the keyer's events; the sources
// begin the session and make the minute test.
class SendingView : public KeyerEvents {
public:
    SendingView(WordCountPart& counts, const PalettePart& palette, ErrorNote& errorNote, MainControls& controls,
                Clock& clock, ActivityFiles& files);

    // Resets the word counts and labels as a sending mode starts.
    void BeginSession();
    // Updates the word counts when the minute digits of the time have changed; true when it did.
    bool MinuteTest();
    void UpdateWordRate();

    // A character counts a fifth of a word; one of text is followed by the minute test.
    void characterSent(const KeyedItem& item) override;
    void wordGapSent() override;

private:
    WordCountPart& counts_;
    const PalettePart& palette_;
    ErrorNote& errorNote_;
    MainControls& controls_;
    Clock& clock_;
    ActivityFiles& files_;
};

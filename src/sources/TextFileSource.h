#pragma once

#include "core/KeyingSource.h"
#include "sources/SourceWiring.h"

class Desktop;
class FileAccess;
class StopHandler;
struct ActivityFiles;
struct SelectionPart;
struct TextPart;

// Sends the chosen text file line by line, one character per tick of the timer.
class TextFileSource : public KeyingSource {
public:
    TextFileSource(SourceWiring wiring, TextPart& text, const SelectionPart& selection, ActivityFiles& files,
                   FileAccess& fileAccess, Desktop& desktop, StopHandler& stop);

    // " Send Text File". Opening the file may raise a run-time error for the caller to report.
    void Start_Click();
    // One tick: reads the next line when needed, then sends one character.
    void keyNext() override;
    // A file that cannot be read further, or a port that fails, ends the mode.
    void keyingFailed() override;
    // Sends the character at TextPos: its code, or a word space when it has none.
    void SendText();

private:
    void endOfFile();

    SourceWiring wiring_;
    TextPart& text_;
    const SelectionPart& selection_;
    ActivityFiles& files_;
    FileAccess& fileAccess_;
    Desktop& desktop_;
    StopHandler& stop_;
};

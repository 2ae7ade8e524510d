#pragma once

class BusyGuard;
class Desktop;
class FileAccess;
class Keyer;
class StopHandler;
struct ActivityFiles;
struct MainControls;
struct Velkor1;

// Sends the chosen text file line by line, one character per tick of the timer.
class TextFileSource {
public:
    TextFileSource(Velkor1& state, MainControls& controls, Keyer& keyer, BusyGuard& guard, ActivityFiles& files,
                   FileAccess& fileAccess, Desktop& desktop, StopHandler& stop);

    // " Send Text File". Opening the file may raise a run-time error for the caller to report.
    void Start_Click();
    // One tick: reads the next line when needed, then sends one character.
    void TextFileStep();
    // Sends the character at TextPos: its code, or a word space when it has none.
    void SendText();

private:
    void endOfFile();

    Velkor1& state_;
    MainControls& controls_;
    Keyer& keyer_;
    BusyGuard& guard_;
    ActivityFiles& files_;
    FileAccess& fileAccess_;
    Desktop& desktop_;
    StopHandler& stop_;
};

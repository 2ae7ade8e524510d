#pragma once

#include <QString>

class BusyGuard;
class Clock;
class Desktop;
class ErrorReporter;
class FileAccess;
class PortIo;
class StopHandler;
struct ActivityFiles;
struct MainControls;
struct Velkor1;

// Reads Morse from bit 6 of the port's status register, using the number of reads as its
// only clock; decodes each character through the decode table, shows the text in the display
// box and records it in a file named after the date and time. Thresholds follow the sender:
// every 16 elements they are re-derived from the shortest mark seen.
class Reader {
public:
    Reader(Velkor1& state, MainControls& controls, PortIo& port, Clock& clock, Desktop& desktop,
           BusyGuard& guard, ActivityFiles& files, FileAccess& fileAccess, ErrorReporter& errorReporter,
           StopHandler& stopHandler);

    // "Read Morse Input": creates the recording and starts the timer in the reading mode.
    void ReadMorse_Click();
    // One timer tick while reading: rolls the display over to a new block, then reads a word.
    void ReadingStep();
    // Samples and decodes until a word has ended or reading has ended for lack of response.
    // Once the sender has fallen silent it also returns every 50 ms or so, so that the window
    // stays live; the counts carry on unchanged at the next call.
    void DecodeWord();

private:
    void endElement();
    void endCharacter();
    void endWord();
    void endForNoResponse();
    bool silenceSliceIsUsed(double sliceStart);
    void record(const QString& text);
    void recordLine(const QString& line);
    // After a failure the recording cannot be trusted: drop it and return to idle.
    void abandonReading();

    Velkor1& state_;
    MainControls& controls_;
    PortIo& port_;
    Clock& clock_;
    Desktop& desktop_;
    BusyGuard& guard_;
    ActivityFiles& files_;
    FileAccess& fileAccess_;
    ErrorReporter& errorReporter_;
    StopHandler& stopHandler_;
    QString recordingName_;
};

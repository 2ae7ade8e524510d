#pragma once

class Clock;
class ErrorNote;
class FileAccess;

// The first-run marker: while it exists, start-up skips the first-run steps.
// Its one line says when the program was first loaded; only its existence is ever tested.
class FirstRunMarker {
public:
    FirstRunMarker(ErrorNote& errorNote, FileAccess& files, Clock& clock);

    // Creates the marker; a failure is thrown on for the caller's handler to report.
    void writeFirstRunMarker();

private:
    ErrorNote& errorNote_;
    FileAccess& files_;
    Clock& clock_;
};

#pragma once

class ErrorNote;
class FileAccess;
struct MainControls;

// The two-line scale file holding the texts of the scale boxes Text2 and Text3, each behind
// one marker character. Failures are thrown on for the caller's handler to report.
class ScaleFile {
public:
    ScaleFile(ErrorNote& errorNote, MainControls& controls, FileAccess& files);

    // Writes both box texts exactly, blanks included.
    void WriteScales();
    // Gives each box its line without the first character, whatever that is;
    // a file of fewer than two lines raises error 62 and leaves ErrorContext naming the file
    // and the missing line.
    void ReadScales();

private:
    ErrorNote& errorNote_;
    MainControls& controls_;
    FileAccess& files_;
};

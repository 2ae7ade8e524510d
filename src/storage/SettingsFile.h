#pragma once

#include <QString>
#include <functional>

class ErrorNote;
class FileAccess;
struct KeyerPart;
struct PortPart;
struct SelectionPart;

// The six-line settings file: port, default drive, timing rate, last folder and the file
// chosen in slot 0. Failures are thrown on for the caller's handler to report.
class SettingsFile {
public:
    // The file holds the port's registers, the keyer's Rate and the selection's drive, last
    // folder and slot 0; historyBoxText gives the folder text now shown in the selection
    // window's history box.
    SettingsFile(PortPart& registers, KeyerPart& units, SelectionPart& selection, ErrorNote& errorNote,
                 FileAccess& files, std::function<QString()> historyBoxText);

    // Writes the file from the current state. Only the settings file is opened and closed,
    // so the files of a running mode stay usable.
    void SaveDefaults();
    // Reads the file back into the state; a file of fewer than six lines raises error 62, a port
    // base beyond 16 bits or a Rate beyond Keyer::MaxRate either way error 6. A failure leaves
    // ErrorContext naming the file and the line.
    void ReadSettings();

private:
    PortPart& registers_;
    KeyerPart& units_;
    SelectionPart& selection_;
    ErrorNote& errorNote_;
    FileAccess& files_;
    std::function<QString()> historyBoxText_;
};

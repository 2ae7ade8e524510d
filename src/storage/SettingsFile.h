#pragma once

#include <QString>
#include <functional>

class FileAccess;
struct Velkor1;

// The six-line settings file: port, default drive, timing rate, last folder and the file
// chosen in slot 0. Failures are thrown on for the caller's handler to report.
class SettingsFile {
public:
    // historyBoxText gives the folder text now shown in the selection window's history box.
    SettingsFile(Velkor1& state, FileAccess& files, std::function<QString()> historyBoxText);

    // Writes the file from the current state. Only the settings file is opened and closed,
    // so the files of a running mode stay usable.
    void SaveDefaults();
    // Reads the file back into the state; a file of fewer than six lines raises error 62, a port
    // base beyond 16 bits or a Rate beyond Keyer::MaxRate either way error 6. A failure leaves
    // ErrorContext naming the file and the line.
    void ReadSettings();

private:
    Velkor1& state_;
    FileAccess& files_;
    std::function<QString()> historyBoxText_;
};

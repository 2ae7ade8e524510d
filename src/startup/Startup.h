#pragma once

#include <QString>

class CodeFileParser;
class Desktop;
class ErrorReporter;
class FileAccess;
class FirstRunMarker;
class Keyer;
class PortIo;
class ScaleFile;
class SettingsFile;
class TextFileSelection;
struct MainControls;
struct Velkor1;

// What the start-up works with besides the record and the main window.
struct StartupParts {
    PortIo& port;
    Desktop& desktop;
    FileAccess& files;
    Keyer& keyer;
    ErrorReporter& errors;
    ScaleFile& scales;
    SettingsFile& settings;
    FirstRunMarker& firstRunMarker;
    TextFileSelection& selection;
};

// The start-up run while the main window is loaded, before it is first shown: defaults and
// fatal checks, missing files recreated, everything loaded, the first run, the final settings.
class Startup {
public:
    Startup(Velkor1& state, MainControls& controls, StartupParts parts);

    enum class Outcome {
        Loaded,
        Failed, // reported in the error window; the main window stays hidden until its OK
        Fatal,  // said in the fatal message; the program ends without a window
    };
    Outcome Velkor_Load();

    static QString fatalLoadMessage(const QString& context);

private:
    void giveDefaults();
    void checkPortLibrary();
    void recreateMissingFiles();
    void load();
    void parseCodeFile();
    void firstRun();
    void finalSettings();
    bool canOpen(const QString& name);
    // A file that cannot be written is reported; the start-up goes on with what it has.
    void writeReportingFailure(void (Startup::*write)());
    void writeScales();
    void saveDefaults();
    void createHistoryFile();
    void writeFirstRunMarker();
    void resetHistoryFile();

    Velkor1& state_;
    MainControls& controls_;
    StartupParts parts_;
};

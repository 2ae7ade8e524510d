#pragma once

#include <QString>

class CodeFileParser;
class Desktop;
class ErrorNote;
class ErrorReporter;
class FileAccess;
class FirstRunMarker;
class PortIo;
class ScaleFile;
class SettingsFile;
class StartupRecord;
class TextFileSelection;
class TimingControls;
struct CodesPart;
struct KeyerPart;
struct MainControls;
struct PalettePart;
struct PortPart;
struct ReaderPart;
struct SelectionPart;
struct TextPart;

// What the start-up works with besides the main window.
struct StartupParts {
    // The record's parts it gives their first values or loads from the files.
    CodesPart& codes;
    KeyerPart& units;
    ReaderPart& thresholds;
    TextPart& text;
    PortPart& registers;
    SelectionPart& chosenFiles;
    PalettePart& palette;
    // Names each step, so that a failure says which one it was.
    ErrorNote& errorNote;
    PortIo& port;
    Desktop& desktop;
    FileAccess& files;
    TimingControls& timing;
    ErrorReporter& errors;
    ScaleFile& scales;
    SettingsFile& settings;
    FirstRunMarker& firstRunMarker;
    TextFileSelection& selection;
    // What the start-up loaded, and where it stopped if it did.
    StartupRecord& record;
};

// The start-up run while the main window is loaded, before it is first shown: defaults and
// fatal checks, missing files recreated, everything loaded, the first run, the final settings.
// A start that stops part-way is noted in the record with the file to mend; a missing file
// that cannot be created stops it at once, naming the folder.
class Startup {
public:
    Startup(MainControls& controls, StartupParts parts);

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
    // Writes a missing kept file; a failure stops the start-up, since loading would then fail on
    // the missing file and hide the cause.
    void recreate(const QString& name, void (Startup::*write)());
    void load();
    // The file a failure from here on is mended in.
    void mendOnFailure(const QString& file);
    void parseCodeFile();
    void firstRun();
    void finalSettings();
    // False only for a file that is not there; a file there that cannot be read stops the start-up,
    // so that it is never written over.
    bool isPresent(const QString& name);
    QString folderOf(const QString& name) const;
    // A file that cannot be written is reported; the start-up goes on with what it has.
    void writeReportingFailure(void (Startup::*write)());
    void writeScales();
    void saveDefaults();
    void createHistoryFile();
    void writeFirstRunMarker();
    void resetHistoryFile();

    MainControls& controls_;
    StartupParts parts_;
    // What the user is told to mend should the start stop now.
    QString mend_;
};

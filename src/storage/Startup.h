#pragma once

#include <QString>

class Desktop;
class ErrorReporter;
class FileAccess;
class Keyer;
class PortIo;
struct MainControls;
struct Velkor1;

// The start-up run while the main window is loaded, before it is first shown.
class Startup {
public:
    Startup(Velkor1& state, MainControls& controls, PortIo& port, Desktop& desktop, FileAccess& files, Keyer& keyer,
            ErrorReporter& errors);

    enum class Outcome {
        Loaded,
        Failed, // reported in the error window; the main window stays hidden until its OK
        Fatal,  // said in the fatal message; the program ends without a window
    };
    Outcome Velkor_Load();

    static QString fatalLoadMessage(const QString& context);

private:
    void giveDefaults();
    void load();
    void finalSettings();

    Velkor1& state_;
    MainControls& controls_;
    PortIo& port_;
    Desktop& desktop_;
    FileAccess& files_;
    Keyer& keyer_;
    ErrorReporter& errors_;
};

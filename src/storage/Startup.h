#pragma once

#include <QString>

class Desktop;
class PortIo;
struct MainControls;
struct Velkor1;

// The start-up run while the main window is loaded, before it is first shown.
class Startup {
public:
    Startup(Velkor1& state, MainControls& controls, PortIo& port, Desktop& desktop);

    // False when loading failed fatally and the program must end without a window.
    bool Velkor_Load();

    static QString fatalLoadMessage(const QString& context);

private:
    void giveDefaults();
    void finalSettings();

    Velkor1& state_;
    MainControls& controls_;
    PortIo& port_;
    Desktop& desktop_;
};

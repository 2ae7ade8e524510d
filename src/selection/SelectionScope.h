#pragma once

class Desktop;
class ErrorReporter;
class FileAccess;
struct MainControls;
struct SelectionControls;
struct Velkor1;

// What the selection handlers work on: the shared record, both windows' controls, the
// files, the desktop and the error reporting.
struct SelectionScope {
    Velkor1& state;
    SelectionControls& window;
    MainControls& main;
    FileAccess& files;
    Desktop& desktop;
    ErrorReporter& reporter;
};

#pragma once

class Desktop;
class ErrorReporter;
class FileAccess;
class FolderAccess;
struct MainControls;
struct SelectionControls;
struct Velkor1;

// What the selection handlers work on: the shared record, both windows' controls, the
// files and folders, the desktop and the error reporting.
struct SelectionScope {
    Velkor1& state;
    SelectionControls& window;
    MainControls& main;
    FileAccess& files;
    FolderAccess& folders;
    Desktop& desktop;
    ErrorReporter& reporter;
};

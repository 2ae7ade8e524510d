#pragma once

class Desktop;
class ErrorReporter;
class FileAccess;
class FolderAccess;
struct MainControls;
struct SelectionControls;
struct SelectionPart;

// What the selection handlers work on: the selection's part of the record, both windows'
// controls, the files and folders, the desktop and the error reporting.
struct SelectionScope {
    SelectionPart& selection;
    SelectionControls& window;
    MainControls& main;
    FileAccess& files;
    FolderAccess& folders;
    Desktop& desktop;
    ErrorReporter& reporter;
};

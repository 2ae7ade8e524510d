#pragma once

class ColourButton;
class ColourLabel;
class DriveList;
class FileList;
class FileNameBox;
class FolderList;
class HistoryBox;
class ShapeWidget;
class QCheckBox;
class QLineEdit;
class QWidget;

// The selection window's controls by their designed names, kept on purpose: the
// other windows, the files and the program's history refer to them.
struct SelectionControls {
    QWidget* VelkorDir = nullptr;             // the window, "Velkor Reader Drive, Folder and Directory File Selection"

    ColourLabel* Label14 = nullptr;           // "History:"
    HistoryBox* Combo1 = nullptr;             // the history box
    QCheckBox* FilterBox = nullptr;           // "Filter On/Off" check box
    QLineEdit* Text2 = nullptr;               // the filter text
    ColourButton* RefreshA = nullptr;         // "Refresh" button
    ColourLabel* Defaultharddrive = nullptr;  // "Hard Drive = " and the default drive
    DriveList* Drive1 = nullptr;              // the drive list
    ColourButton* Notes = nullptr;            // "NOTES" button: this window's notes in the text editor
    FileList* File1 = nullptr;                // the file list, restricted to the pattern
    FolderList* Dir1 = nullptr;               // the folder list
    ColourLabel* Label19 = nullptr;           // "EXT ="
    ColourLabel* Label20 = nullptr;           // the extension in use
    ShapeWidget* Shape3 = nullptr;            // frame around the two extension labels
    ColourButton* Quit = nullptr;             // "EXIT"
    FileNameBox* Text1 = nullptr;             // the file-name box
    ColourLabel* Label2 = nullptr;            // the size line
    ColourLabel* Label1 = nullptr;            // a message line: the note on a folder the history cannot keep
    ShapeWidget* Shape1 = nullptr;            // frame around the two hints below it
    ColourLabel* Label13 = nullptr;           // "Double-click on file name to select and exit" hint
    ColourLabel* Label12 = nullptr;           // "Click on file name to view details" hint
};

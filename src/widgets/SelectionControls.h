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

// The selection window's controls by their designed names.
struct SelectionControls {
    QWidget* VelkorDir = nullptr;

    ColourLabel* Label14 = nullptr;          // "History:"
    HistoryBox* Combo1 = nullptr;            // the history box
    QCheckBox* FilterBox = nullptr;
    QLineEdit* Text2 = nullptr;              // the filter text
    ColourButton* RefreshA = nullptr;
    ColourLabel* Defaultharddrive = nullptr;
    DriveList* Drive1 = nullptr;
    ColourButton* Notes = nullptr;
    FileList* File1 = nullptr;
    FolderList* Dir1 = nullptr;
    ColourLabel* Label19 = nullptr;          // "EXT ="
    ColourLabel* Label20 = nullptr;          // the extension in use
    ShapeWidget* Shape3 = nullptr;
    ColourButton* Quit = nullptr;            // "EXIT"
    FileNameBox* Text1 = nullptr;            // the file-name box
    ColourLabel* Label2 = nullptr;           // the size line
    ColourLabel* Label1 = nullptr;
    ShapeWidget* Shape1 = nullptr;
    ColourLabel* Label13 = nullptr;
    ColourLabel* Label12 = nullptr;
};

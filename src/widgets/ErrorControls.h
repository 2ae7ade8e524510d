#pragma once

class ColourButton;
class ColourLabel;
class ShapeWidget;
class QWidget;

// The error window's controls by their designed names, kept on purpose: the
// other windows, the files and the program's history refer to them. The upper
// frame holds what the platform says, the lower one what the program says.
struct ErrorControls {
    QWidget* VelkorShowError = nullptr;  // the window, "Orvane Velkor Reader Error Message"
    ShapeWidget* Shape1 = nullptr;       // red frame around the platform's part
    ColourLabel* Label4 = nullptr;       // "SYSTEM MESSAGE" heading
    ColourLabel* Label2 = nullptr;       // the platform's description
    ColourLabel* Label3 = nullptr;       // "Error number " and the number
    ColourButton* Exit = nullptr;        // "OK"
    ColourLabel* Label6 = nullptr;       // "Click OK to continue"
    ShapeWidget* Shape2 = nullptr;       // red frame around the program's part
    ColourLabel* Label5 = nullptr;       // "VORANT MESSAGE" heading
    ColourLabel* Label7 = nullptr;       // the operation under way
    ColourLabel* Label8 = nullptr;       // "If you cannot see a full file name, double click on it"
    ColourLabel* Label1 = nullptr;       // the advice
};

#pragma once

class ColourButton;
class ColourLabel;
class ShapeWidget;
class QWidget;

// The error window's controls by their designed names.
struct ErrorControls {
    QWidget* VelkorShowError = nullptr;
    ShapeWidget* Shape1 = nullptr;
    ColourLabel* Label4 = nullptr;
    ColourLabel* Label2 = nullptr;   // the platform's description
    ColourLabel* Label3 = nullptr;   // "Error number " and the number
    ColourButton* Exit = nullptr;    // "OK"
    ColourLabel* Label6 = nullptr;
    ShapeWidget* Shape2 = nullptr;
    ColourLabel* Label5 = nullptr;
    ColourLabel* Label7 = nullptr;   // the operation under way
    ColourLabel* Label8 = nullptr;
    ColourLabel* Label1 = nullptr;   // the advice
};

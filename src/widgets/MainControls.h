#pragma once

#include <array>

class ColourButton;
class ColourLabel;
class DisplayBox;
class ScaleBox;
class ShapeWidget;
class QComboBox;
class QListWidget;
class QRadioButton;
class QScrollBar;
class QTimer;
class QWidget;

// The main window's controls by their designed names, as the subsystems use them.
// The window creates and owns them; an index group is an array.
struct MainControls {
    QWidget* Velkor = nullptr;

    ColourButton* Start = nullptr;
    ColourButton* Paris = nullptr;
    ColourButton* SendAll = nullptr;
    ColourButton* ReadMorse = nullptr;
    ColourButton* Command1 = nullptr;
    ColourButton* Command2 = nullptr;
    ColourButton* Command3 = nullptr;
    ColourButton* Quit = nullptr;
    ColourButton* TextKey = nullptr;
    ColourButton* MorseKey = nullptr;
    ColourButton* SaveScales = nullptr;
    std::array<ColourButton*, 1> VelkorDirectory{};
    ColourButton* EditScales = nullptr;
    ColourButton* ViewText = nullptr;
    ColourButton* StopIt = nullptr;
    ColourButton* SetRate = nullptr;

    DisplayBox* Text1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    ScaleBox* Text2 = nullptr;
    ScaleBox* Text3 = nullptr;
    std::array<QListWidget*, 2> List1{};
    std::array<QRadioButton*, 3> Option1{};
    QComboBox* Drive1 = nullptr;
    QTimer* Timer1 = nullptr;

    ColourLabel* Label14 = nullptr;
    ColourLabel* Label3 = nullptr;
    ColourLabel* Label6 = nullptr;
    ColourLabel* Label7 = nullptr;
    std::array<ColourLabel*, 4> Label1{};
    std::array<ColourLabel*, 4> Label2{};
    ColourLabel* Label10 = nullptr;
    ColourLabel* Label9 = nullptr;
    ColourLabel* Label13 = nullptr;
    ColourLabel* Label5 = nullptr;
    ColourLabel* Label11 = nullptr;
    ColourLabel* Label8 = nullptr;
    ColourLabel* Label12 = nullptr;

    ShapeWidget* Shape1 = nullptr;
    ShapeWidget* Shape2 = nullptr;
    ShapeWidget* Shape6 = nullptr;
    ShapeWidget* Shape3 = nullptr;
    ShapeWidget* Shape5 = nullptr;
    std::array<ShapeWidget*, 6> Shape4{};
};

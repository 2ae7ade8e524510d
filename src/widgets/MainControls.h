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
// The names (Label14, Command1, Text2...) are kept on purpose: the other windows,
// the files and the program's history refer to them, so each carries a comment of
// what it is on the screen and its caption. The window creates and owns them; an
// index group is an array, and the comment gives its members by index.
struct MainControls {
    QWidget* Velkor = nullptr;                       // the window, "Orvane Velkor Code Facility V1.0"

    ColourButton* Start = nullptr;                   // " Send Text File" button (mode 1)
    ColourButton* Paris = nullptr;                   // "Send "PARIS"" button (mode 3)
    ColourButton* SendAll = nullptr;                 // "Send All Codes" button (mode 4)
    ColourButton* ReadMorse = nullptr;               // "Read Morse Input" button (mode 2)
    ColourButton* Command1 = nullptr;                // "Codes - Binary" button: shows the binary-order listing
    ColourButton* Command2 = nullptr;                // "Codes - Alpha" button: shows the alphabetical listing
    ColourButton* Command3 = nullptr;                // "Hide Codes" button
    ColourButton* Quit = nullptr;                    // "Quit Velkor Program" button
    ColourButton* TextKey = nullptr;                 // "Send Text via Keyboard" button (mode 5)
    ColourButton* MorseKey = nullptr;                // "Send Morse via Keyboard" button (mode 6)
    ColourButton* SaveScales = nullptr;              // "Save TX Scales" button, shown while the scales are edited
    std::array<ColourButton*, 1> VelkorDirectory{};  // "Text File Directory" button (a group of one)
    ColourButton* EditScales = nullptr;              // "Edit TX Scales" button
    ColourButton* ViewText = nullptr;                // " View Text File" button: the chosen file in the text editor
    ColourButton* StopIt = nullptr;                  // "Stop TX/RX" button
    ColourButton* SetRate = nullptr;                 // "Set Timing" button: measures Rate on this machine

    // the display box: text sent or received; typed into in the keyboard modes
    DisplayBox* Text1 = nullptr;
    QScrollBar* HScroll1 = nullptr;                  // the speed slider, 1 to 40
    ScaleBox* Text2 = nullptr;                       // the tick scale under the slider (editable scale text)
    ScaleBox* Text3 = nullptr;                       // the speed marks under the tick scale (editable scale text)
    std::array<QListWidget*, 2> List1{};             // code listings: (0) binary order, (1) alphabetical; one shown
    std::array<QRadioButton*, 3> Option1{};          // port address buttons "378h", "278h", "3BCh"
    QComboBox* Drive1 = nullptr;                     // the default-drive list under "Drive"
    QTimer* Timer1 = nullptr;                        // the 1 ms timer that steps modes 1 to 4 (not drawn)

    ColourLabel* Label14 = nullptr;                  // "Click "Stop" first" notice across the top
    ColourLabel* Label3 = nullptr;                   // name of the recording file while reading; hidden otherwise
    ColourLabel* Label6 = nullptr;                   // no caption: lies over the Morse "?" banner
    ColourLabel* Label7 = nullptr;                   // red "TX" mark, shown while a mode sends or reads
    // counter captions: (0) "Started", (1) "Words per minute", (2) "Last WPM Time", (3) "Total words"
    std::array<ColourLabel*, 4> Label1{};
    std::array<ColourLabel*, 4> Label2{};            // counter values beside the Label1 captions ("-" at first)
    ColourLabel* Label10 = nullptr;                  // "Selected file =" caption
    ColourLabel* Label9 = nullptr;                   // file name of the chosen text file
    ColourLabel* Label13 = nullptr;                  // "Double-click on file name for full Path details" hint
    // "Hover mouse cursor over buttons/labels for functional description" hint
    ColourLabel* Label5 = nullptr;
    ColourLabel* Label11 = nullptr;                  // "Port" caption over the Option1 buttons
    ColourLabel* Label8 = nullptr;                   // "Rate = " and the Rate in use
    ColourLabel* Label12 = nullptr;                  // "Drive" caption over Drive1

    ShapeWidget* Shape1 = nullptr;                   // frame around "TX" and the four counters
    ShapeWidget* Shape2 = nullptr;                   // frame around "Port" and the three Option1 buttons
    ShapeWidget* Shape6 = nullptr;                   // frame around "Set Timing" and the Rate line
    ShapeWidget* Shape3 = nullptr;                   // frame around "Drive" and Drive1
    ShapeWidget* Shape5 = nullptr;                   // frame around the Morse "?" banner
    std::array<ShapeWidget*, 6> Shape4{};            // the banner's marks, dit dit dah dah dit dit (a Morse "?")
};

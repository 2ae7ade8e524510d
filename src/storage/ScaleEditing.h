#pragma once

class BusyGuard;
class Desktop;
class ErrorReporter;
class ScaleFile;
struct MainControls;

// Editing the two scale boxes: unlocked and white while edited, locked in the button-face
// colour once saved. Only an idle system starts or saves an edit.
class ScaleEditing {
public:
    ScaleEditing(MainControls& controls, BusyGuard& guard, ScaleFile& scaleFile, ErrorReporter& reporter,
                 Desktop& desktop);

    void EditScales_Click();
    // A failed write is reported and leaves the boxes editable, so the save can be tried again.
    void SaveScales_Click();
    // The click on Text2 or Text3.
    void ScaleBox_Click();

private:
    void showEditing(bool editing);

    MainControls& controls_;
    BusyGuard& guard_;
    ScaleFile& scaleFile_;
    ErrorReporter& reporter_;
    Desktop& desktop_;
};

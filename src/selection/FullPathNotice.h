#pragma once

class Desktop;
struct SelectionPart;

// The double-click on the selected file's name: shows the full path of slot 0, in every mode.
class FullPathNotice {
public:
    FullPathNotice(const SelectionPart& selection, Desktop& desktop);

    void Label9_DblClick();

private:
    const SelectionPart& selection_;
    Desktop& desktop_;
};

#pragma once

class Desktop;
struct Velkor1;

// The double-click on the selected file's name: shows the full path of slot 0, in every mode.
class FullPathNotice {
public:
    FullPathNotice(Velkor1& state, Desktop& desktop);

    void Label9_DblClick();

private:
    Velkor1& state_;
    Desktop& desktop_;
};

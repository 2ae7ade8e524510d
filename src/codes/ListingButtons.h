#pragma once

class BusyGuard;
struct ActivityPart;
struct CodesPart;
struct MainControls;
struct PalettePart;

// The three listing buttons: "Codes - Binary" and "Codes - Alpha" show their listing in
// every mode (in the all-codes mode the walk restarts at its first code row);
// "Hide Codes" hides both, only when idle.
class ListingButtons {
public:
    // The buttons choose the listing shown; the mode says whether the all-codes walk restarts.
    ListingButtons(CodesPart& codes, const ActivityPart& activity, const PalettePart& palette,
                   MainControls& controls, BusyGuard& guard);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    // Shows listing `shown` (0 binary order, 1 alphabetical) and lights its button.
    void showListing(int shown);

    CodesPart& codes_;
    const ActivityPart& activity_;
    const PalettePart& palette_;
    MainControls& controls_;
    BusyGuard& guard_;
};

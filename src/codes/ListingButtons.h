#pragma once

class BusyGuard;
struct MainControls;
struct Velkor1;

// The three listing buttons: "Codes - Binary" and "Codes - Alpha" show their listing in
// every mode (in the all-codes mode the walk restarts at its first code row);
// "Hide Codes" hides both, only when idle.
class ListingButtons {
public:
    ListingButtons(Velkor1& state, MainControls& controls, BusyGuard& guard);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    // Shows listing `shown` (0 binary order, 1 alphabetical) and lights its button.
    void showListing(int shown);

    Velkor1& state_;
    MainControls& controls_;
    BusyGuard& guard_;
};

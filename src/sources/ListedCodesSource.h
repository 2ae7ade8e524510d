#pragma once

#include <functional>

class BusyGuard;
class Desktop;
class Keyer;
class QListWidget;
class StopHandler;
struct MainControls;
struct Velkor1;

// Sends every code of the listing in use, one row per tick, from the first code row
// to the last and round again until Stop.
class ListedCodesSource {
public:
    ListedCodesSource(Velkor1& state, MainControls& controls, Keyer& keyer, BusyGuard& guard, Desktop& desktop,
                      StopHandler& stop, std::function<void()> showBinaryListing);

    void SendAll_Click();
    void SendNextListed();

private:
    QListWidget* listing() const;
    // Moves the selection on one row; false at the end of the listing.
    bool selectNextRow();
    // After the last row: the display is emptied and the walk goes on at the first code row.
    bool startAgainAtTop();
    bool isSendable(int row) const;
    void stopForWantOfCodes();

    Velkor1& state_;
    MainControls& controls_;
    Keyer& keyer_;
    BusyGuard& guard_;
    Desktop& desktop_;
    StopHandler& stop_;
    std::function<void()> showBinaryListing_;
};

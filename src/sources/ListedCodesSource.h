#pragma once

#include "core/KeyingSource.h"
#include "sources/SourceWiring.h"

#include <functional>

class Desktop;
class QListWidget;
class QWidget;
class StopHandler;
struct CodesPart;
struct TextPart;

// Sends every code of the listing in use, one row per tick, from the first code row
// to the last and round again until Stop.
class ListedCodesSource : public KeyingSource {
public:
    // The walk chooses the listing it walks (ListShown); the selection window is hidden when a
    // step fails.
    ListedCodesSource(SourceWiring wiring, CodesPart& codes, TextPart& text, Desktop& desktop, StopHandler& stop,
                      QWidget& selectionWindow, std::function<void()> showBinaryListing);

    void SendAll_Click();
    void keyNext() override { SendNextListed(); }
    // A failed step leaves the walk waiting for Stop.
    void keyingFailed() override;
    void SendNextListed();

private:
    QListWidget* listing() const;
    // Moves the selection on one row; false at the end of the listing.
    bool selectNextRow();
    // After the last row: the display is emptied and the walk goes on at the first code row.
    bool startAgainAtTop();
    bool isSendable(int row) const;
    void stopForWantOfCodes();

    SourceWiring wiring_;
    CodesPart& codes_;
    TextPart& text_;
    Desktop& desktop_;
    StopHandler& stop_;
    QWidget& selectionWindow_;
    std::function<void()> showBinaryListing_;
};

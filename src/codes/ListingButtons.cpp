#include "codes/ListingButtons.h"

#include "core/BusyGuard.h"
#include "core/RecordParts.h"
#include "widgets/ColourButton.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QListWidget>

namespace {

// Rows 0 and 1 are the header rows.
constexpr int FirstCodeRow = 2;

} // namespace

ListingButtons::ListingButtons(CodesPart& codes, const ActivityPart& activity, const PalettePart& palette,
                               MainControls& controls, BusyGuard& guard)
    : codes_(codes), activity_(activity), palette_(palette), controls_(controls), guard_(guard)
{
}

void ListingButtons::Command1_Click()
{
    showListing(0);
}

void ListingButtons::Command2_Click()
{
    showListing(1);
}

void ListingButtons::Command3_Click()
{
    if (!guard_.admit(GuardedAction::HideCodes))
        return;
    controls_.Command1->setBackColour(palette_.ColourReady);
    controls_.Command2->setBackColour(palette_.ColourReady);
    controls_.List1[0]->setHidden(true);
    controls_.List1[1]->setHidden(true);
}

void ListingButtons::showListing(int shown)
{
    const auto showIndex = static_cast<std::size_t>(shown);
    const std::size_t hideIndex = 1 - showIndex;
    const std::array<ColourButton*, 2> buttons{controls_.Command1, controls_.Command2};

    buttons[showIndex]->setBackColour(palette_.ColourSelected);
    buttons[hideIndex]->setBackColour(palette_.ColourReady);
    controls_.List1[showIndex]->setHidden(false);
    codes_.ListShown = shown;
    controls_.List1[hideIndex]->setHidden(true);

    // While all codes are sent, the walk starts again from the top of the listing now shown.
    if (activity_.Mode == Modes::AllCodes) {
        // A listing without a code row has nowhere to restart; the walk then stops by itself.
        QListWidget* listing = controls_.List1[showIndex];
        if (listing->count() > FirstCodeRow)
            listing->setCurrentRow(FirstCodeRow);
        controls_.Text1->clear();
    }
}

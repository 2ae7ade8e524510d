/*
 * Drives the three listing buttons on a core rig whose two listing widgets hold two headers and
 * three code rows, with row 3 current. Command1 and Command2 each show their own listing and hide
 * the other. They colour their own button cyan and the other green and record the choice in
 * ListShown, in any mode. Only in AllCodes mode do they also restart the walk at the first code
 * row and clear Text1. Command3 hides both listings and moves the focus to Stop when idle. While
 * all codes are sent it beeps, shows Label14 and leaves the listings as they were.
 */
#include "CoreRig.h"
#include "codes/ListingButtons.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// The listing buttons on the core rig, whose two listings hold headers and a few code rows.
class ListingButtonsTest : public ::testing::Test {
protected:
    ListingButtonsTest()
    {
        // Row 3 as current lets a restart, which selects row 2 (the first row after the headers),
        // be told from no change; Text1's "ET" shows whether the text was cleared.
        for (QListWidget* list : rig.controls.List1) {
            list->clear();
            list->addItems({"header 0", "header 1", "E\t0", "T\t1", "A\t01"});
            list->setCurrentRow(3);
        }
        rig.controls.Text1->setPlainText(QStringLiteral("ET"));
    }

    QListWidget* list(int index) { return rig.controls.List1[static_cast<std::size_t>(index)]; }

    CoreRig rig;
    // rig.state is passed for each of the three record parameters.
    ListingButtons buttons{rig.state, rig.state, rig.state, rig.controls, rig.guard};
};

struct ShowCase {
    const char* name;
    void (ListingButtons::*click)();
    int shown;
};

const ShowCase ShowCases[] = {
    {"Binary", &ListingButtons::Command1_Click, 0},
    {"Alpha", &ListingButtons::Command2_Click, 1},
};

class ShowListing : public ListingButtonsTest, public ::testing::WithParamInterface<std::tuple<ShowCase, int>> {};

TEST_P(ShowListing, ShowsItsListingInEveryMode)
{
    const auto& [show, mode] = GetParam();
    // shown is 0 or 1, so this is the other listing.
    const int hidden = 1 - show.shown;
    MainControls& c = rig.controls;
    const std::array<ColourButton*, 2> listingButton{c.Command1, c.Command2};
    rig.state.Mode = mode;
    rig.state.ListShown = hidden;
    list(show.shown)->hide();
    list(hidden)->show();
    // Command3's colour is kept so the test can check that showing a listing leaves the hide
    // button alone.
    const Colour hideColour = c.Command3->backColour();

    (buttons.*show.click)();

    EXPECT_FALSE(list(show.shown)->isHidden());
    EXPECT_TRUE(list(hidden)->isHidden());
    EXPECT_EQ(rig.state.ListShown, show.shown);
    EXPECT_EQ(listingButton[static_cast<std::size_t>(show.shown)]->backColour(), Colours::Cyan);
    EXPECT_EQ(listingButton[static_cast<std::size_t>(hidden)]->backColour(), Colours::Green);
    EXPECT_EQ(c.Command3->backColour(), hideColour);
    EXPECT_EQ(rig.state.Mode, mode);
    EXPECT_EQ(rig.desktop.beeps, 0);

    // Only while all codes are sent does the walk start again at the first code row.
    const bool restarts = mode == Modes::AllCodes;
    EXPECT_EQ(list(show.shown)->currentRow(), restarts ? 2 : 3);
    EXPECT_EQ(list(hidden)->currentRow(), 3);
    EXPECT_EQ(c.Text1->toPlainText(), restarts ? QString() : QStringLiteral("ET"));
}

INSTANTIATE_TEST_SUITE_P(IdleReadingAllCodes, ShowListing,
                         ::testing::Combine(::testing::ValuesIn(ShowCases),
                                            ::testing::Values(Modes::Idle, Modes::Reading, Modes::AllCodes)),
                         [](const auto& info) {
                             // Each test name joins the case name with the mode's number.
                             return std::string(std::get<0>(info.param).name) + "_mode"
                                 + std::to_string(std::get<1>(info.param));
                         });

TEST_F(ListingButtonsTest, ARestartInAListingWithoutACodeRowSelectsNothing)
{
    rig.state.Mode = Modes::AllCodes;
    // With only the headers left there is no code row to restart at, so the current row becomes -1
    // while the listing is still shown.
    list(0)->clear();
    list(0)->addItems({"header 0", "header 1"});
    buttons.Command1_Click();
    EXPECT_EQ(list(0)->currentRow(), -1);
    EXPECT_FALSE(list(0)->isHidden());
}

TEST_F(ListingButtonsTest, HideCodesWhenIdleHidesBothAndMovesTheFocusToStop)
{
    // Qt reports focus only for widgets of an active window, so the main window is activated
    // before focus is checked.
    rig.activateMainWindow();
    MainControls& c = rig.controls;
    c.Command2->setFocus();
    rig.state.ListShown = 1;
    c.Command1->setBackColour(Colours::Cyan);
    const Colour hideColour = c.Command3->backColour();

    buttons.Command3_Click();

    EXPECT_TRUE(list(0)->isHidden());
    EXPECT_TRUE(list(1)->isHidden());
    EXPECT_EQ(c.Command1->backColour(), Colours::Green);
    EXPECT_EQ(c.Command2->backColour(), Colours::Green);
    EXPECT_EQ(c.Command3->backColour(), hideColour);
    // Hiding both listings leaves ListShown as it was, so a later show still knows which listing
    // was chosen.
    EXPECT_EQ(rig.state.ListShown, 1);
    EXPECT_TRUE(c.StopIt->hasFocus());
    EXPECT_EQ(rig.desktop.beeps, 0);
}

TEST_F(ListingButtonsTest, HideCodesIsRefusedWhileAllCodesAreSent)
{
    rig.activateMainWindow();
    MainControls& c = rig.controls;
    rig.state.Mode = Modes::AllCodes;
    c.Command2->setFocus();
    const bool alphaShown = !list(1)->isHidden();
    const Colour alphaColour = c.Command2->backColour();

    // Refused while all codes are sent: one beep and Label14, the focus still moves to Stop, and
    // the listing, its colour and the mode stay.
    buttons.Command3_Click();

    EXPECT_EQ(rig.desktop.beeps, 1);
    EXPECT_TRUE(c.Label14->isVisible());
    EXPECT_TRUE(c.StopIt->hasFocus());
    EXPECT_EQ(!list(1)->isHidden(), alphaShown);
    EXPECT_EQ(c.Command2->backColour(), alphaColour);
    EXPECT_EQ(rig.state.Mode, Modes::AllCodes);
}

} // namespace

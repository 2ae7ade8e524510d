#include "sources/ListedCodesSource.h"

#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/StopHandler.h"
#include "core/Velkor1.h"
#include "platform/system/Desktop.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QListWidget>
#include <QTimer>

namespace {
// Rows 0 and 1 are the listing's header rows.
constexpr int FirstCodeRow = 2;

QString withoutLeadingBlanks(const QString& text)
{
    int first = 0;
    while (first < text.size() && text.at(first) == QLatin1Char(' '))
        ++first;
    return text.mid(first);
}
}

ListedCodesSource::ListedCodesSource(Velkor1& state, MainControls& controls, Keyer& keyer, BusyGuard& guard,
                                     Desktop& desktop, StopHandler& stop, std::function<void()> showBinaryListing)
    : state_(state), controls_(controls), keyer_(keyer), guard_(guard), desktop_(desktop), stop_(stop),
      showBinaryListing_(std::move(showBinaryListing))
{
}

QListWidget* ListedCodesSource::listing() const
{
    return controls_.List1.at(static_cast<std::size_t>(state_.ListShown));
}

void ListedCodesSource::SendAll_Click()
{
    if (!guard_.admit(GuardedAction::SendAll))
        return;
    state_.Mode = Modes::AllCodes;
    keyer_.BeginSession();
    controls_.SendAll->setBackColour(state_.ColourSelected);
    controls_.Text1->clear();
    if (!controls_.List1[1]->isHidden()) {
        state_.ListShown = 1;
    } else {
        state_.ListShown = 0;
        controls_.List1[0]->show();
        showBinaryListing_();
    }
    if (listing()->count() <= FirstCodeRow) {
        stopForWantOfCodes();
        return;
    }
    listing()->setCurrentRow(FirstCodeRow);
    controls_.Timer1->start();
}

bool ListedCodesSource::isSendable(int row) const
{
    const QListWidgetItem* item = listing()->item(row);
    if (!item)
        return false;
    const QString text = item->text();
    // A row of blanks alone (a bare "#" line) has no character to send either.
    return !withoutLeadingBlanks(text).isEmpty() && !text.startsWith(QLatin1Char('*'));
}

bool ListedCodesSource::selectNextRow()
{
    const int next = listing()->currentRow() + 1;
    if (next >= listing()->count())
        return false;
    listing()->setCurrentRow(next);
    return true;
}

bool ListedCodesSource::startAgainAtTop()
{
    controls_.Text1->clear();
    if (listing()->count() <= FirstCodeRow)
        return false;
    listing()->setCurrentRow(FirstCodeRow);
    return true;
}

void ListedCodesSource::stopForWantOfCodes()
{
    // A listing without a sendable row would be walked for ever.
    stop_.StopIt_Click();
    desktop_.beep();
}

void ListedCodesSource::SendNextListed()
{
    // With no row selected (a listing switched to while it had no code row) the walk starts at the top.
    if (listing()->currentRow() < 0 && !startAgainAtTop()) {
        stopForWantOfCodes();
        return;
    }
    for (bool restarted = false;; restarted = true) {
        // Find the next sendable row; a search that wraps twice has found none.
        int wraps = 0;
        while (!isSendable(listing()->currentRow())) {
            if (selectNextRow())
                continue;
            if (++wraps > 1 || !startAgainAtTop()) {
                stopForWantOfCodes();
                return;
            }
        }
        state_.WorkText = withoutLeadingBlanks(listing()->currentItem()->text()).left(1);
        controls_.Text1->appendText(state_.WorkText);
        controls_.Text1->repaintNow();
        state_.CharCode = state_.WorkText.at(0).unicode();
        keyer_.SendCharacter();
        if (selectNextRow())
            break;
        // After the last row the first code row follows at once, in the same tick,
        // but only once: a listing of a single code must not hold the tick for ever.
        startAgainAtTop();
        if (restarted)
            break;
    }
    controls_.Label14->hide();
    keyer_.MinuteTest();
}

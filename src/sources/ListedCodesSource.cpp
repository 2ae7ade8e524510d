#include "sources/ListedCodesSource.h"

#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/StopHandler.h"
#include "core/RecordParts.h"
#include "core/SendingView.h"
#include "platform/system/Desktop.h"
#include "sources/TimerDispatch.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QListWidget>
#include <QWidget>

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

ListedCodesSource::ListedCodesSource(SourceWiring wiring, CodesPart& codes, TextPart& text, Desktop& desktop,
                                     StopHandler& stop, QWidget& selectionWindow,
                                     std::function<void()> showBinaryListing)
    : wiring_(wiring), codes_(codes), text_(text), desktop_(desktop), stop_(stop), selectionWindow_(selectionWindow),
      showBinaryListing_(std::move(showBinaryListing))
{
}

void ListedCodesSource::keyingFailed()
{
    selectionWindow_.hide();
}

QListWidget* ListedCodesSource::listing() const
{
    return wiring_.controls.List1.at(static_cast<std::size_t>(codes_.ListShown));
}

void ListedCodesSource::SendAll_Click()
{
    if (!wiring_.guard.admit(GuardedAction::SendAll))
        return;
    wiring_.guard.enterMode(Modes::AllCodes);
    wiring_.view.BeginSession();
    wiring_.controls.SendAll->setBackColour(wiring_.palette.ColourSelected);
    wiring_.controls.Text1->clear();
    if (!wiring_.controls.List1[1]->isHidden()) {
        codes_.ListShown = 1;
    } else {
        codes_.ListShown = 0;
        wiring_.controls.List1[0]->show();
        showBinaryListing_();
    }
    if (listing()->count() <= FirstCodeRow) {
        stopForWantOfCodes();
        return;
    }
    listing()->setCurrentRow(FirstCodeRow);
    wiring_.dispatch.drive(*this);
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
    wiring_.controls.Text1->clear();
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
        text_.WorkText = withoutLeadingBlanks(listing()->currentItem()->text()).left(1);
        wiring_.controls.Text1->appendText(text_.WorkText);
        wiring_.controls.Text1->repaintNow();
        wiring_.keyer.send(KeyedItem::character(text_.WorkText.at(0).unicode()));
        if (selectNextRow())
            break;
        // After the last row the first code row follows at once, in the same tick,
        // but only once: a listing of a single code must not hold the tick for ever.
        startAgainAtTop();
        if (restarted)
            break;
    }
    wiring_.controls.Label14->hide();
    wiring_.view.MinuteTest();
}

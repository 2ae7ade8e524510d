/*
 * Turns keyboard events into keying. Either button, once the busy guard admits it, enters its
 * mode, registers this source with the dispatch without starting ticks, and opens the display box
 * for typing. In text mode each key press sends the typed character to the keyer, and Enter or
 * Space also sends a word space. In straight-key mode a key press writes the key down at once and
 * its release writes it up.
 */
#include "sources/KeyboardSource.h"

#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/RecordParts.h"
#include "core/SendingView.h"
#include "sources/TimerDispatch.h"
#include "sources/UpperCase.h"
#include "widgets/ColourButton.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

namespace {
constexpr int Enter = 13;
constexpr int Space = 32;
}

KeyboardSource::KeyboardSource(SourceWiring wiring, const CodesPart& codes, const ActivityPart& activity)
    : wiring_(wiring), codes_(codes), activity_(activity)
{
}

void KeyboardSource::TextKey_Click()
{
    if (wiring_.guard.admit(GuardedAction::TextKey))
        startTyping(Modes::KeyboardText, wiring_.controls.TextKey);
}

void KeyboardSource::MorseKey_Click()
{
    if (wiring_.guard.admit(GuardedAction::MorseKey))
        startTyping(Modes::KeyboardKey, wiring_.controls.MorseKey);
}

void KeyboardSource::startTyping(int mode, ColourButton* button)
{
    wiring_.guard.enterMode(mode);
    // This uses attend rather than drive because keys come as events, so no timer starts; a keying
    // step that fails is still routed back to this source.
    wiring_.dispatch.attend(*this);
    wiring_.controls.Text1->clear();
    wiring_.controls.Text1->setLocked(false);
    wiring_.controls.Text1->setFocus();
    wiring_.view.BeginSession();
    button->setBackColour(wiring_.palette.ColourSelected);
}

void KeyboardSource::Text1_KeyPress(int charCode)
{
    if (wiring_.guard.deflectTyping())
        return;
    // Any key keys down here and nothing typed stays in the box; the matching key-up happens in
    // Text1_KeyUp.
    if (activity_.Mode == Modes::KeyboardKey) {
        wiring_.keyer.writeAtOnce(1);
        wiring_.controls.Text1->clear();
        return;
    }
    // Upper-casing within the single-byte set lets a lower-case letter find its capital's entry in
    // the code table.
    const int typed = upperCaseLatin1(QString(QChar(charCode))).at(0).unicode();
    // A character with an empty code entry is not sent, but Enter and Space still reach the
    // word-space step below.
    if (!codes_.CodeTable.at(static_cast<std::size_t>(typed)).isEmpty())
        wiring_.keyer.send(KeyedItem::character(typed));
    if (typed == Enter || typed == Space) {
        wiring_.keyer.send(KeyedItem::wordSpace());
        if (typed == Enter)
            wiring_.controls.Text1->clear();
    }
    wiring_.view.MinuteTest();
}

void KeyboardSource::Text1_KeyUp()
{
    if (activity_.Mode == Modes::KeyboardKey)
        wiring_.keyer.writeAtOnce(0);
}

void KeyboardSource::Text1_Click()
{
    wiring_.guard.deflectFromDisplay();
}

#include "sources/KeyboardSource.h"

#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/Velkor1.h"
#include "sources/UpperCase.h"
#include "widgets/ColourButton.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

namespace {
constexpr int Enter = 13;
constexpr int Space = 32;
}

KeyboardSource::KeyboardSource(Velkor1& state, MainControls& controls, Keyer& keyer, BusyGuard& guard)
    : state_(state), controls_(controls), keyer_(keyer), guard_(guard)
{
}

void KeyboardSource::TextKey_Click()
{
    if (guard_.admit(GuardedAction::TextKey))
        startTyping(Modes::KeyboardText, controls_.TextKey);
}

void KeyboardSource::MorseKey_Click()
{
    if (guard_.admit(GuardedAction::MorseKey))
        startTyping(Modes::KeyboardKey, controls_.MorseKey);
}

void KeyboardSource::startTyping(int mode, ColourButton* button)
{
    state_.Mode = mode;
    controls_.Text1->clear();
    controls_.Text1->setLocked(false);
    controls_.Text1->setFocus();
    keyer_.BeginSession();
    button->setBackColour(state_.ColourSelected);
}

void KeyboardSource::Text1_KeyPress(int charCode)
{
    if (guard_.deflectTyping())
        return;
    if (state_.Mode == Modes::KeyboardKey) {
        keyer_.keyStraight(1);
        controls_.Text1->clear();
        return;
    }
    state_.CharCode = upperCaseLatin1(QString(QChar(charCode))).at(0).unicode();
    if (!state_.CodeTable.at(static_cast<std::size_t>(state_.CharCode)).isEmpty())
        keyer_.SendCharacter();
    if (state_.CharCode == Enter || state_.CharCode == Space) {
        keyer_.SendWordGap();
        if (state_.CharCode == Enter)
            controls_.Text1->clear();
    }
    keyer_.MinuteTest();
}

void KeyboardSource::Text1_KeyUp()
{
    if (state_.Mode == Modes::KeyboardKey)
        keyer_.keyStraight(0);
}

void KeyboardSource::Text1_Click()
{
    guard_.deflectFromDisplay();
}

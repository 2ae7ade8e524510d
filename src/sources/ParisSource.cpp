#include "sources/ParisSource.h"

#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/Velkor1.h"
#include "widgets/ColourButton.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QTimer>

namespace {
const QString ParisWord = QStringLiteral("PARIS ");
constexpr int ParisLetters = 5;
}

ParisSource::ParisSource(Velkor1& state, MainControls& controls, Keyer& keyer, BusyGuard& guard)
    : state_(state), controls_(controls), keyer_(keyer), guard_(guard)
{
}

void ParisSource::Paris_Click()
{
    if (!guard_.admit(GuardedAction::Paris))
        return;
    state_.Mode = Modes::Paris;
    keyer_.BeginSession();
    controls_.Paris->setBackColour(state_.ColourSelected);
    state_.TextPos = 1;
    state_.WorkText = ParisWord;
    controls_.Text1->setPlainText(ParisWord);
    controls_.Timer1->start();
}

void ParisSource::SendParisWord()
{
    controls_.Text1->appendText(ParisWord);
    // Stop lets the word end with its gap.
    keyer_.gatherStep();
    for (state_.TextPos = 1; state_.TextPos <= ParisLetters; ++state_.TextPos) {
        state_.CharCode = state_.WorkText.at(state_.TextPos - 1).unicode();
        keyer_.SendCharacter();
    }
    keyer_.SendWordGap();
    keyer_.handOver();
    if (keyer_.MinuteTest())
        controls_.Text1->setPlainText(ParisWord);
}

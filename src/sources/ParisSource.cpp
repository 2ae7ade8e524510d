/*
 * Keys the word PARIS over and over. The click, if admitted, enters the mode, shows the word and
 * starts the ticks. Each tick appends the word to the display and hands its five letters and a
 * word space to the keyer between gatherStep and handOver. A keying failure stops the mode.
 */
#include "sources/ParisSource.h"

#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/RecordParts.h"
#include "core/SendingView.h"
#include "core/StopHandler.h"
#include "sources/TimerDispatch.h"
#include "widgets/ColourButton.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

namespace {
const QString ParisWord = QStringLiteral("PARIS ");
constexpr int ParisLetters = 5;
}

ParisSource::ParisSource(SourceWiring wiring, TextPart& text, StopHandler& stop)
    : wiring_(wiring), text_(text), stop_(stop)
{
}

void ParisSource::Paris_Click()
{
    if (!wiring_.guard.admit(GuardedAction::Paris))
        return;
    wiring_.guard.enterMode(Modes::Paris);
    wiring_.view.BeginSession();
    wiring_.controls.Paris->setBackColour(wiring_.palette.ColourSelected);
    // TextPos counts from 1, so WorkText is read at TextPos - 1.
    text_.TextPos = 1;
    text_.WorkText = ParisWord;
    wiring_.controls.Text1->setPlainText(ParisWord);
    wiring_.dispatch.drive(*this);
}

void ParisSource::keyingFailed()
{
    stop_.StopIt_Click();
}

void ParisSource::SendParisWord()
{
    wiring_.controls.Text1->appendText(ParisWord);
    // Stop lets the word end with its gap.
    wiring_.keyer.gatherStep();
    // Only the first five characters of "PARIS " are sent; the trailing blank is sent as a word
    // space after the loop.
    for (text_.TextPos = 1; text_.TextPos <= ParisLetters; ++text_.TextPos)
        wiring_.keyer.send(KeyedItem::character(text_.WorkText.at(text_.TextPos - 1).unicode()));
    wiring_.keyer.send(KeyedItem::wordSpace());
    wiring_.keyer.handOver();
    // When MinuteTest reports true, the display goes back to a single copy of the word instead of
    // the appended ones.
    if (wiring_.view.MinuteTest())
        wiring_.controls.Text1->setPlainText(ParisWord);
}

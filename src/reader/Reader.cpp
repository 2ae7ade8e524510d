#include "reader/Reader.h"

#include "codes/DecodeTable.h"
#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/DimButtons.h"
#include "core/StopHandler.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "platform/system/Clock.h"
#include "platform/system/Desktop.h"
#include "platform/files/FileAccess.h"
#include "platform/port/PortIo.h"
#include "platform/runtime/RunTimeError.h"
#include "reader/RecordingName.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QTimer>

namespace {

constexpr int MarkBit = 64;
// A mark held longer than this many samples means the unit is not answering.
constexpr Velkor1::Count LongestMark = 1'000'000;
constexpr Velkor1::Count ShortestMarkCeiling = 100'000;
constexpr int ElementsPerAdaptation = 16;
constexpr int LongestBlock = 50;
// In silence the clock is read only this often, so that sampling stays cheap.
constexpr int SilenceSamplesPerClockRead = 4096;
constexpr double SilenceSliceSeconds = 0.05;
constexpr double SecondsPerDay = 86'400;

} // namespace

Reader::Reader(Velkor1& state, MainControls& controls, PortIo& port, Clock& clock, Desktop& desktop,
               BusyGuard& guard, ActivityFiles& files, FileAccess& fileAccess, ErrorReporter& errorReporter,
               StopHandler& stopHandler)
    : state_(state), controls_(controls), port_(port), clock_(clock), desktop_(desktop), guard_(guard),
      files_(files), fileAccess_(fileAccess), errorReporter_(errorReporter), stopHandler_(stopHandler)
{
}

void Reader::ReadMorse_Click()
{
    if (!guard_.admit(GuardedAction::ReadMorse))
        return;
    errorReporter_.trap(
        [this] {
            state_.Mode = Modes::Reading;
            recordingName_ = RecordingFileName(clock_.date(), clock_.timeOfDay());
            files_.closeAll();
            state_.ErrorContext = recordingName_;
            files_.recording = fileAccess_.createForWriting(recordingName_);
            recordLine(QStringLiteral("Morse code received, starting ") + clock_.timeOfDay() + QLatin1Char(' ')
                       + clock_.date());

            controls_.Label3->setText(QStringLiteral("Saving input to Velkor folder as file:  ") + recordingName_);
            controls_.Label3->show();
            DimButtons(state_, controls_);
            controls_.ReadMorse->setBackColour(state_.ColourSelected);
            controls_.Label2[0]->setText(clock_.timeOfDay());
            for (std::size_t index = 1; index < controls_.Label2.size(); ++index)
                controls_.Label2[index]->setText(QStringLiteral("Not read"));
            controls_.Label7->show();
            controls_.Text1->clear();

            state_.MinuteWords = 0;
            state_.RxElementsSinceAdapt = 0;
            state_.RxPrevSample = 0;
            state_.RxElementCount = 0;
            state_.RxMarkCount = 0;
            state_.RxCodeBits = 0;
            state_.RxShortestMark = ShortestMarkCeiling;
            controls_.Timer1->start();
            state_.WorkText.clear();
            state_.ShownText.clear();
        },
        [this] { abandonReading(); });
}

void Reader::ReadingStep()
{
    errorReporter_.trap(
        [this] {
            if (state_.WorkText.size() > LongestBlock) {
                controls_.Text1->setPlainText(state_.WorkText);
                state_.ShownText = state_.WorkText;
                state_.WorkText.clear();
            }
            DecodeWord();
        },
        [this] { abandonReading(); });
}

void Reader::DecodeWord()
{
    const auto status = static_cast<std::int16_t>(state_.PortStatus);
    const double sliceStart = clock_.secondsSinceMidnight();
    int silenceSamplesToClockRead = SilenceSamplesPerClockRead;
    for (;;) {
        state_.RxSample = port_.Inp32(status) & MarkBit;
        if (state_.RxSample == MarkBit) {
            if (state_.RxMarkCount > LongestMark) {
                endForNoResponse();
                return;
            }
            ++state_.RxMarkCount;
        } else {
            if (state_.RxPrevSample != state_.RxSample)
                endElement();
            ++state_.RxSpaceCount;
            if (state_.RxSpaceCount == state_.RxLetterThreshold) {
                endCharacter();
            } else if (state_.RxSpaceCount == state_.RxWordThreshold) {
                endWord();
                return;
            } else if (state_.RxSpaceCount > state_.RxWordThreshold && --silenceSamplesToClockRead == 0) {
                // The sender has stopped: hand the window a turn; the next call samples on from here.
                silenceSamplesToClockRead = SilenceSamplesPerClockRead;
                if (silenceSliceIsUsed(sliceStart)) {
                    state_.RxPrevSample = state_.RxSample;
                    return;
                }
            }
        }
        state_.RxPrevSample = state_.RxSample;
    }
}

void Reader::endElement()
{
    state_.CharCode = state_.RxMarkCount >= state_.RxDahThreshold ? 1 : 0;
    state_.RxCodeBits = (state_.RxCodeBits * 2 + state_.CharCode) & 0xFF;
    ++state_.RxElementCount;
    ++state_.RxElementsSinceAdapt;
    if (state_.RxElementsSinceAdapt == ElementsPerAdaptation) {
        state_.RxDahThreshold = 2 * state_.RxShortestMark;
        state_.RxLetterThreshold = state_.RxDahThreshold;
        state_.RxWordThreshold = 7 * state_.RxShortestMark;
        state_.RxShortestMark = ShortestMarkCeiling;
        state_.RxElementsSinceAdapt = 0;
    }
    state_.RxSpaceCount = 0;
    // The mark that triggered an adaptation already counts towards the next one.
    if (state_.RxMarkCount < state_.RxShortestMark)
        state_.RxShortestMark = state_.RxMarkCount;
    state_.RxMarkCount = 0;
}

void Reader::endCharacter()
{
    // A recording that begins in silence ends a character it never received: no text for it.
    if (state_.RxElementCount > 0) {
        state_.RxChar = DecodeLookup(state_, state_.RxElementCount, state_.RxCodeBits);
        state_.WorkText += state_.RxChar;
        state_.ShownText += state_.RxChar;
        record(state_.RxChar);
        // No window message is handled until the word ends, so the box is painted here.
        controls_.Text1->setPlainText(state_.ShownText);
        controls_.Text1->viewport()->repaint();
    }
    state_.RxElementCount = 0;
    state_.RxCodeBits = 0;
}

void Reader::endWord()
{
    controls_.Label14->hide();
    state_.WorkText += QLatin1Char(' ');
    state_.ShownText += QLatin1Char(' ');
    record(QStringLiteral(" "));
    state_.RxElementCount = 0;
    state_.RxPrevSample = state_.RxSample;
}

void Reader::endForNoResponse()
{
    desktop_.beep();
    controls_.Timer1->stop();
    recordLine(QStringLiteral("Receiving terminated as no response from Velkor unit"));
    recordLine(QString());
    recordLine(QStringLiteral("Recording ended ") + clock_.timeOfDay() + QLatin1Char(' ') + clock_.date());
    desktop_.messageBox(QStringLiteral("Receiving terminated - no response from Velkor unit"),
                        MessageIcon::Exclamation);
    files_.closeAll();
    state_.Mode = Modes::Idle;
    stopHandler_.StopIt_Click();
}

bool Reader::silenceSliceIsUsed(double sliceStart)
{
    double elapsed = clock_.secondsSinceMidnight() - sliceStart;
    if (elapsed < 0)
        elapsed += SecondsPerDay; // the seconds timer went past midnight
    return elapsed >= SilenceSliceSeconds;
}

void Reader::record(const QString& text)
{
    state_.ErrorContext = recordingName_;
    // Something else closed the recording under the reader: writing to it is a closed-file error.
    if (!files_.recording)
        throw RunTimeError::withNumber(ErrorNumber::PathFileAccessError);
    files_.recording->write(text);
    state_.ErrorContext.clear();
}

void Reader::recordLine(const QString& line)
{
    record(line + QStringLiteral("\r\n"));
}

void Reader::abandonReading()
{
    files_.recording.reset();
    errorReporter_.trap([this] { stopHandler_.StopIt_Click(); });
}

#include "reader/Reader.h"

#include "codes/DecodeTable.h"
#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/DimButtons.h"
#include "core/ErrorNote.h"
#include "core/StopHandler.h"
#include "errors/ErrorReporter.h"
#include "platform/system/Clock.h"
#include "platform/system/Desktop.h"
#include "platform/files/FileAccess.h"
#include "platform/port/common/PortIo.h"
#include "platform/runtime/RunTimeError.h"
#include "reader/RecordingName.h"
#include "reader/SequenceCodes.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int MarkBit = 64;
// A mark held longer than this many samples means the unit is not answering.
constexpr RecordCount LongestMark = 1'000'000;
constexpr RecordCount ShortestMarkCeiling = 100'000;
constexpr int ElementsPerAdaptation = 16;
constexpr int LongestBlock = 50;

} // namespace

Reader::Reader(ReaderParts parts, MainControls& controls, PortIo& port, Clock& clock, Desktop& desktop,
               BusyGuard& guard, ActivityFiles& files, FileAccess& fileAccess, ErrorReporter& errorReporter,
               StopHandler& stopHandler)
    : state_(parts.counts), text_(parts.text), wordCounts_(parts.wordCounts), codes_(parts.codes),
      registers_(parts.registers), palette_(parts.palette), errorNote_(parts.errorNote), controls_(controls), port_(port), clock_(clock), desktop_(desktop), guard_(guard),
      files_(files), fileAccess_(fileAccess), errorReporter_(errorReporter), stopHandler_(stopHandler)
{
}

void Reader::ReadMorse_Click()
{
    if (!guard_.admit(GuardedAction::ReadMorse))
        return;
    errorReporter_.trap(
        [this] {
            guard_.enterMode(Modes::Reading);
            files_.closeAll();
            // An input that cannot be watched leaves no recording behind.
            countedUntil_ = clock_.monotonicNanoseconds();
            watchInput();
            // A recording is never replaced: one started within the same second as another
            // takes the next number, and creating it fails should another take its name first.
            const QString date = clock_.date();
            const QString timeOfDay = clock_.timeOfDay();
            errorNote_.setContext(RecordingFileName(date, timeOfDay));
            recordingName_ = FreeRecordingName(fileAccess_, date, timeOfDay);
            errorNote_.setContext(recordingName_);
            files_.recording = fileAccess_.createForWriting(recordingName_);
            recordLine(QStringLiteral("Morse code received, starting ") + clock_.timeOfDay() + QLatin1Char(' ')
                       + clock_.date());

            controls_.Label3->setText(QStringLiteral("Saving input to Velkor folder as file:  ") + recordingName_);
            controls_.Label3->show();
            DimButtons(palette_, controls_, errorNote_);
            controls_.ReadMorse->setBackColour(palette_.ColourSelected);
            controls_.Label2[0]->setText(clock_.timeOfDay());
            for (std::size_t index = 1; index < controls_.Label2.size(); ++index)
                controls_.Label2[index]->setText(QStringLiteral("Not read"));
            controls_.Label7->show();
            controls_.Text1->clear();

            wordCounts_.MinuteWords = 0;
            state_.RxElementsSinceAdapt = 0;
            state_.RxPrevSample = 0;
            state_.RxElementCount = 0;
            state_.RxMarkCount = 0;
            state_.RxCodeBits = 0;
            state_.RxShortestMark = ShortestMarkCeiling;
            controls_.Timer1->start();
            text_.WorkText.clear();
            state_.ShownText.clear();
        },
        [this] { abandonReading(); });
}

void Reader::ReadingStep()
{
    errorReporter_.trap(
        [this] {
            // A block ends with a word: a tick that follows a hand-back mid-word leaves it be.
            if (text_.WorkText.size() > LongestBlock && text_.WorkText.endsWith(QLatin1Char(' '))) {
                controls_.Text1->setPlainText(text_.WorkText);
                state_.ShownText = text_.WorkText;
                text_.WorkText.clear();
            }
            DecodeWord();
        },
        [this] { abandonReading(); });
}

void Reader::watchInput()
{
    if (sequence_) {
        sequence_->start(codes_);
        return;
    }
    edges_.reset();
    heldEdge_.reset();
    edges_ = port_.watchInput(static_cast<std::int16_t>(registers_.PortStatus), *inputThreadPriority_);
    if (edges_->startLevel())
        heldEdge_ = InputEdge{countedUntil_, true};
}

void Reader::DecodeWord()
{
    if (sequence_) {
        readCharacters();
        return;
    }
    if (!edges_)
        watchInput();
    const std::int64_t handBack = clock_.monotonicNanoseconds() + HandBackNanoseconds;
    for (;;) {
        const std::int64_t deadline = std::min(handBack, nextThresholdTime());
        std::optional<InputEdge> edge = std::exchange(heldEdge_, std::nullopt);
        if (!edge)
            edge = edges_->nextEdge(deadline);
        if (edge) {
            // The level held until the change counts first; should it end the word, the change
            // waits for the next call.
            if (takeSamples(state_.RxPrevSample, samplesUntil(edge->nanoseconds))) {
                heldEdge_ = edge;
                return;
            }
            // A reader that has fallen behind a busy input hands back on time all the same; the
            // changes not yet taken keep their stamps.
            if (takeSamples(edge->mark ? MarkBit : 0, 0) || clock_.monotonicNanoseconds() >= handBack)
                return;
            continue;
        }
        // No change came by the deadline: the level held until then. A reader that got here late
        // still counts only to the deadline, so changes since then keep their own times.
        if (takeSamples(state_.RxPrevSample, samplesUntil(deadline)) || deadline >= handBack)
            return;
    }
}

void Reader::readCharacters()
{
    if (!sequence_->watching())
        watchInput();
    const std::int64_t handBack = clock_.monotonicNanoseconds() + HandBackNanoseconds;
    while (const std::optional<DecodedCharacter> character = sequence_->next(handBack))
        if (takeCharacter(*character))
            return;
}

bool Reader::takeCharacter(const DecodedCharacter& character)
{
    showCharacter(decodedText(codes_, character));
    if (!character.wordSpaceAfter)
        return false;
    endWord();
    return true;
}

std::int64_t Reader::nextThresholdTime() const
{
    constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();
    const auto timeOf = [this](RecordCount samplesToGo) {
        if (samplesToGo > (Never - countedUntil_) / SampleNanoseconds)
            return Never;
        return countedUntil_ + samplesToGo * SampleNanoseconds;
    };
    if (state_.RxPrevSample == MarkBit)
        return timeOf(std::max<RecordCount>(0, LongestMark + 1 - state_.RxMarkCount));
    if (spaceOnTrial_) {
        const auto noise = static_cast<RecordCount>(std::ceil(senderTiming_.noiseBelow()));
        return timeOf(std::max<RecordCount>(0, noise - *spaceOnTrial_));
    }
    std::int64_t due = Never;
    for (const RecordCount threshold : {state_.RxLetterThreshold, state_.RxWordThreshold})
        if (state_.RxSpaceCount < threshold)
            due = std::min(due, timeOf(threshold - state_.RxSpaceCount));
    return due;
}

void Reader::RecordPendingWord()
{
    if (sequence_) {
        for (const DecodedCharacter& character : sequence_->finish())
            takeCharacter(character);
        // The signal ends here, and so does a word still open, as when the line falls silent.
        if (!text_.WorkText.isEmpty() && !text_.WorkText.endsWith(QLatin1Char(' ')))
            endWord();
        return;
    }
    edges_.reset();
    heldEdge_.reset();
    takeSamples(0, state_.RxWordThreshold);
}

bool Reader::takeSamples(int sample, RecordCount samples)
{
    state_.RxSample = sample;
    if (sample == MarkBit) {
        if (state_.RxMarkCount > LongestMark) {
            endForNoResponse();
            return true;
        }
        // A space too short to be keying was a dropout: the mark goes on through it.
        if (spaceOnTrial_)
            state_.RxMarkCount += *std::exchange(spaceOnTrial_, std::nullopt);
        state_.RxMarkCount += samples;
    } else if (const std::optional<RecordCount> space = spaceSamples(samples); space && advanceSpace(*space)) {
        return true;
    }
    state_.RxPrevSample = sample;
    return false;
}

std::optional<RecordCount> Reader::spaceSamples(RecordCount samples)
{
    if (state_.RxPrevSample == MarkBit) {
        // A mark too short to be keying was noise: the space before it goes on through it.
        if (isNoise(state_.RxMarkCount))
            samples += std::exchange(state_.RxMarkCount, 0);
        else
            spaceOnTrial_ = 0;
    }
    if (!spaceOnTrial_)
        return samples;
    *spaceOnTrial_ += samples;
    if (isNoise(*spaceOnTrial_))
        return std::nullopt;
    endElement();
    return *std::exchange(spaceOnTrial_, std::nullopt);
}

bool Reader::isNoise(RecordCount samples) const
{
    return tolerant_ && senderTiming_.isNoise(static_cast<double>(samples));
}

bool Reader::advanceSpace(RecordCount samples)
{
    const RecordCount before = state_.RxSpaceCount;
    state_.RxSpaceCount += samples;
    // Met by the advance that reaches or crosses it, so once, as if the count grew by one.
    const auto reached = [this, before](RecordCount threshold) {
        return before < threshold && threshold <= state_.RxSpaceCount;
    };
    if (reached(state_.RxLetterThreshold))
        endCharacter();
    // One advance may carry the space past both ends; a word threshold equal to the letter
    // threshold is never met, as with a count growing by one.
    if (state_.RxWordThreshold != state_.RxLetterThreshold && reached(state_.RxWordThreshold)) {
        endWord();
        return true;
    }
    return false;
}

RecordCount Reader::samplesUntil(std::int64_t time)
{
    if (time <= countedUntil_)
        return 0;
    const RecordCount samples = (time - countedUntil_) / SampleNanoseconds;
    countedUntil_ += samples * SampleNanoseconds;
    return samples;
}

void Reader::endElement()
{
    if (tolerant_)
        followSender();
    const int elementBit = state_.RxMarkCount >= state_.RxDahThreshold ? 1 : 0;
    state_.RxCodeBits = (state_.RxCodeBits * 2 + elementBit) & 0xFF;
    ++state_.RxElementCount;
    ++state_.RxElementsSinceAdapt;
    if (!tolerant_)
        adaptToShortestMark();
    state_.RxSpaceCount = 0;
    state_.RxMarkCount = 0;
}

void Reader::adaptToShortestMark()
{
    if (state_.RxElementsSinceAdapt == ElementsPerAdaptation) {
        state_.RxDahThreshold = 2 * state_.RxShortestMark;
        state_.RxLetterThreshold = state_.RxDahThreshold;
        state_.RxWordThreshold = 7 * state_.RxShortestMark;
        state_.RxShortestMark = ShortestMarkCeiling;
        state_.RxElementsSinceAdapt = 0;
    }
    // The mark that triggered an adaptation already counts towards the next one.
    if (state_.RxMarkCount < state_.RxShortestMark)
        state_.RxShortestMark = state_.RxMarkCount;
}

void Reader::followSender()
{
    senderTiming_.addMark(static_cast<double>(state_.RxMarkCount));
    const auto samples = [](double length) { return static_cast<RecordCount>(std::llround(length)); };
    state_.RxDahThreshold = samples(senderTiming_.dahThreshold());
    state_.RxLetterThreshold = samples(senderTiming_.letterThreshold());
    state_.RxWordThreshold = samples(senderTiming_.wordThreshold());
}

void Reader::endCharacter()
{
    // A recording that begins in silence ends a character it never received: no text for it.
    if (state_.RxElementCount > 0) {
        // Every count past the table's decodes alike; the lookup takes an int.
        const int elements =
            static_cast<int>(std::min<RecordCount>(state_.RxElementCount, std::numeric_limits<int>::max()));
        showCharacter(DecodeLookup(codes_, elements, state_.RxCodeBits));
    }
    state_.RxElementCount = 0;
    state_.RxCodeBits = 0;
}

void Reader::showCharacter(const QString& character)
{
    state_.RxChar = character;
    text_.WorkText += state_.RxChar;
    state_.ShownText += state_.RxChar;
    record(state_.RxChar);
    // No window message is handled until DecodeWord returns, so the box is painted here.
    controls_.Text1->setPlainText(state_.ShownText);
    controls_.Text1->viewport()->repaint();
}

void Reader::endWord()
{
    controls_.Label14->hide();
    text_.WorkText += QLatin1Char(' ');
    state_.ShownText += QLatin1Char(' ');
    record(QStringLiteral(" "));
    state_.RxElementCount = 0;
    state_.RxPrevSample = state_.RxSample;
}

void Reader::endForNoResponse()
{
    edges_.reset();
    desktop_.beep();
    controls_.Timer1->stop();
    recordLine(QStringLiteral("Receiving terminated as no response from Velkor unit"));
    recordLine(QString());
    recordLine(QStringLiteral("Recording ended ") + clock_.timeOfDay() + QLatin1Char(' ') + clock_.date());
    desktop_.messageBox(QStringLiteral("Receiving terminated - no response from Velkor unit"),
                        MessageIcon::Exclamation);
    files_.closeAll();
    guard_.leaveMode();
    stopHandler_.StopIt_Click();
}

void Reader::record(const QString& text)
{
    errorNote_.setContext(recordingName_);
    // Something else closed the recording under the reader: writing to it is a closed-file error.
    if (!files_.recording)
        throw RunTimeError::withNumber(ErrorNumber::PathFileAccessError);
    files_.recording->write(text);
    errorNote_.clearContext();
}

void Reader::recordLine(const QString& line)
{
    record(line + QStringLiteral("\r\n"));
}

void Reader::abandonReading()
{
    edges_.reset();
    if (sequence_)
        sequence_->stop();
    files_.recording.reset();
    errorReporter_.trap([this] { stopHandler_.StopIt_Click(); });
}

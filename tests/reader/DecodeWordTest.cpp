/*
 * Drives the Morse reader through ReaderRig. Each test builds its input as runs of mark or space
 * samples, often with Keying from dot-dash text. It starts reading with ReadMorse_Click and
 * advances with ReadingStep, readWord or readToTheEnd. It then checks the recorded body, WorkText,
 * ShownText, Text1 and the threshold state. The cases cover where marks and spaces cross the dah,
 * letter and word thresholds, how undecodable characters show, adaptation every 16 elements,
 * handing control back each turn whatever the input does, stopping mid-word or in silence, the
 * 50-character block rule and failures while recording.
 */
#include "ReaderRig.h"

#include "widgets/ErrorControls.h"
#include "windows/ErrorWindow.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

// The start values' own speed: dits of 100,000 samples against a dah threshold of 200,000.
constexpr long StartUnit = 100000;
// A quick sender, with thresholds that already fit it: 2, 2 and 7 units.
constexpr long QuickUnit = 1000;

void fitThresholdsToQuickUnit(ReaderRig& rig)
{
    // Arguments go dah, letter, word, the same order Adaptation checks them in.
    rig.setThresholds(2 * QuickUnit, 2 * QuickUnit, 7 * QuickUnit);
}

// Marks of the given lengths, each followed by a short space, then a silence that ends the word.
std::vector<InputRun> marksThenSilence(const std::vector<long>& marks)
{
    // The 10000-sample spaces stay below the start letter threshold of 200000, so all the marks
    // make one character. The closing 750000 passes the start word threshold of 700000.
    std::vector<InputRun> runs;
    for (const long mark : marks) {
        runs.push_back({true, mark});
        runs.push_back({false, 10000});
    }
    runs.push_back({false, 750000});
    return runs;
}

// The Stop handler, run as a click on Stop runs it: when the event loop next gets its turn.
void postStopClick(ReaderRig& rig)
{
    // Queued with StopIt as the context, so the handler runs only when posted events are
    // processed, as sendPostedEvents does in these tests, and never inside this call.
    QMetaObject::invokeMethod(
        rig.controls.StopIt, [&rig] { rig.stopHandler.StopIt_Click(); }, Qt::QueuedConnection);
}

struct ReceivedCase {
    const char* name;
    std::vector<InputRun> runs;
    QByteArray text;
    bool quick; // keyed at the quick unit, against thresholds fitted to it
};

class Decodes : public ::testing::TestWithParam<ReceivedCase> {};

TEST_P(Decodes, RecordsAndShowsTheText)
{
    ReaderRig rig(GetParam().runs);
    if (GetParam().quick)
        fitThresholdsToQuickUnit(rig);
    rig.reader.ReadMorse_Click();

    rig.readWord();

    const QString text = QString::fromLatin1(GetParam().text);
    EXPECT_EQ(rig.body(), GetParam().text);
    EXPECT_EQ(rig.state.WorkText, text);
    EXPECT_EQ(rig.state.ShownText, text);
    EXPECT_EQ(rig.controls.Text1->toPlainText(), text.trimmed()) << "the box is set at each character's end";
    EXPECT_EQ(rig.state.Mode, Modes::Reading);
}

// At the start thresholds, a mark or space of 199999 samples falls short of 200000, and one of
// 200000 reaches it. An undecodable character shows as one star at six elements, two stars at
// seven or eight, and three hashes at nine or more.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decodes,
    ::testing::Values(
        ReceivedCase{"MarkOf199999IsADit", {{true, 199999}, {false, 700000}}, "e ", false},
        ReceivedCase{"MarkOf200000IsADah", {{true, 200000}, {false, 700000}}, "t ", false},
        ReceivedCase{"SpaceOf199999ContinuesTheCharacter",
                     {{true, 100000}, {false, 199999}, {true, 300000}, {false, 700000}}, "a ", false},
        ReceivedCase{"SpaceOf200000EndsTheCharacter",
                     {{true, 100000}, {false, 200000}, {true, 300000}, {false, 700000}}, "et ", false},
        ReceivedCase{"LettersInLowerCase", Keying(StartUnit).word("... --- ...").runs, "sos ", false},
        ReceivedCase{"SevenElementsAreTwoStars", Keying(QuickUnit).word(".......").runs, "** ", true},
        ReceivedCase{"EightElementsAreTwoStars", Keying(QuickUnit).word("-.-.-.-.").runs, "** ", true},
        ReceivedCase{"NineElementsAreHashes", Keying(QuickUnit).word(".........").runs, "### ", true},
        ReceivedCase{"TwelveElementsAreHashes", Keying(QuickUnit).word("------------").runs, "### ", true},
        ReceivedCase{"UndecodableAmongOthers", Keying(QuickUnit).word("...... .- .........").runs, "*a### ", true}),
    [](const ::testing::TestParamInfo<ReceivedCase>& info) { return std::string(info.param.name); });

struct AdaptationCase {
    const char* name;
    std::vector<long> marks;
    Velkor1::Count dah, letter, word;
    Velkor1::Count shortestAfter;
};

class Adaptation : public ::testing::TestWithParam<AdaptationCase> {};

TEST_P(Adaptation, FitsTheThresholdsToTheShortestMark)
{
    ReaderRig rig(marksThenSilence(GetParam().marks));
    rig.reader.ReadMorse_Click();

    rig.readToTheEnd();

    const Velkor1& state = rig.state;
    EXPECT_EQ(state.RxDahThreshold, GetParam().dah);
    EXPECT_EQ(state.RxLetterThreshold, GetParam().letter);
    EXPECT_EQ(state.RxWordThreshold, GetParam().word);
    EXPECT_EQ(state.RxShortestMark, GetParam().shortestAfter);
    // Elements since the last adaptation wrap at 16: 15 marks leave 15, and 16 or 32 marks leave
    // 0.
    EXPECT_EQ(state.RxElementsSinceAdapt, static_cast<int>(GetParam().marks.size()) % 16);
}

std::vector<long> marks(std::size_t count, long length)
{
    return std::vector<long>(count, length);
}

std::vector<long> joined(std::vector<long> first, const std::vector<long>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Thresholds start at 200000, 200000 and 700000: two, two and seven times a shortest mark that
// starts at 100000 and only falls. At each 16th element they become 2, 2 and 7 times the shortest
// mark before it; 30000 gives 60000, 60000 and 210000. The shortest then starts again from 100000,
// taking in the 16th mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, Adaptation,
    ::testing::Values(
        AdaptationCase{"Shortest30000", joined(joined(marks(5, 100001), {30000}), marks(10, 100001)),
                       60000, 60000, 210000, 100000},
        AdaptationCase{"AllAbove100000", marks(16, 100001), 200000, 200000, 700000, 100000},
        // The 16th mark triggers the first adaptation and is the first of the next one's.
        AdaptationCase{"SixteenthMarkIsNotUsedYet", joined(marks(15, 100001), {20000}), 200000, 200000, 700000,
                       20000},
        AdaptationCase{"SecondUsesTheSixteenthToTheThirtyFirst",
                       joined(joined(joined(marks(15, 100001), {20000}), marks(15, 50000)), {10000}), 40000, 40000,
                       140000, 10000},
        AdaptationCase{"NoneBeforeTheSixteenth", marks(15, 30000), 200000, 200000, 700000, 30000}),
    [](const ::testing::TestParamInfo<AdaptationCase>& info) { return std::string(info.param.name); });

TEST(DecodeWord, AMarkOf1000001SamplesIsStillADah)
{
    // 1000001 samples is the longest mark still read as a dah; in the next test, one sample more
    // ends reading.
    ReaderRig rig({{true, 1000001}, {false, 700000}});
    rig.reader.ReadMorse_Click();

    rig.readWord();

    EXPECT_EQ(rig.state.Mode, Modes::Reading);
    EXPECT_EQ(rig.body(), QByteArray("t "));
}

TEST(DecodeWord, AMarkHeldLongerEndsReadingForLackOfResponse)
{
    // The first readWord takes the dit and its word gap; the second meets the 1000002-sample mark.
    ReaderRig rig(Keying(StartUnit).word(".").then({true, 1000002}).runs);
    rig.reader.ReadMorse_Click();
    rig.readWord();
    // Counted after the first word, so only the beep for the timeout is checked.
    const int beepsBefore = rig.desktop.beeps;

    rig.readWord();

    EXPECT_EQ(rig.body(), QByteArray("e Receiving terminated as no response from Velkor unit\r\n\r\n")
                              + ReaderRig::endedLine());
    ASSERT_EQ(rig.desktop.boxes.size(), 1u);
    EXPECT_EQ(rig.desktop.boxes[0].text, QStringLiteral("Receiving terminated - no response from Velkor unit"));
    EXPECT_EQ(rig.desktop.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(rig.desktop.boxes[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(rig.desktop.beeps, beepsBefore + 1);
    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    EXPECT_EQ(rig.files.openCount(), 0);
    EXPECT_FALSE(rig.controls.Timer1->isActive());
    EXPECT_FALSE(rig.controls.Label3->isVisible());
    EXPECT_FALSE(rig.controls.Label7->isVisible());
    EXPECT_EQ(rig.controls.ReadMorse->backColour(), Colours::Green);
    EXPECT_EQ(rig.port.writes().back().value, 0) << "the Stop handler keys up";
    EXPECT_FALSE(rig.errorWindow.isVisible());
}

// The samples in one turn of DecodeWord.
constexpr long long SamplesPerTurn = Reader::HandBackNanoseconds / Reader::SampleNanoseconds;

struct StopMidWordCase {
    const char* name;
    const char* word;
    QByteArray body; // what was received by the end of the first turn
};

class StopMidWord : public ::testing::TestWithParam<StopMidWordCase> {};

TEST_P(StopMidWord, RecordsWhatWasReceivedOfTheWordBeforeTheClosingLines)
{
    ReaderRig rig(Keying(QuickUnit).word(GetParam().word).runs);
    fitThresholdsToQuickUnit(rig);
    rig.reader.ReadMorse_Click();
    postStopClick(rig); // clicked while the word is coming in

    // Stop was posted before this turn but is processed only by sendPostedEvents after it, so the
    // turn first reads its full SamplesPerTurn samples.
    rig.reader.ReadingStep();
    ASSERT_EQ(rig.samplesSoFar(), SamplesPerTurn) << "the word is longer than a turn";
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    // The character still open is written with a blank, then the closing lines follow, as the
    // cases' bodies show.
    EXPECT_EQ(rig.body(), GetParam().body + "\r\n" + ReaderRig::endedLine());
    EXPECT_EQ(rig.files.openCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopMidWord,
    ::testing::Values(
        // The turn ends at sample 10000, a unit into the gap after the n, before it is a letter gap.
        StopMidWordCase{"InALetterGap", ". -. ...", "en "},
        // The turn ends two units into the o's first dah: a dah so far, held when Stop came.
        StopMidWordCase{"InAMark", "... --- ...", "st "}),
    [](const ::testing::TestParamInfo<StopMidWordCase>& info) { return std::string(info.param.name); });

struct LateTurnCase {
    const char* name;
    std::int64_t nanoseconds; // how long the event loop kept the reader away after its first turn
};

class LateTurn : public ::testing::TestWithParam<LateTurnCase> {};

// The input's changes come stamped, so however late the reader gets back to them the marks and
// spaces count what they were, and each threshold is met once.
TEST_P(LateTurn, ReadsTheSameAsOnTime)
{
    // The silence ends a word at sample 7000; the e's dit is at 8000 to 9000, the t's dah at
    // 12000 to 15000.
    const std::vector<InputRun> runs = Keying(QuickUnit).then({false, 8 * QuickUnit}).word(". -").runs;
    // Two rigs on the same runs, so the late one can be compared with one read on time.
    ReaderRig onTime(runs);
    ReaderRig late(runs);
    for (ReaderRig* rig : {&onTime, &late}) {
        fitThresholdsToQuickUnit(*rig);
        rig->reader.ReadMorse_Click();
        rig->reader.ReadingStep();
        ASSERT_EQ(rig->samplesSoFar(), 7 * QuickUnit);
    }
    // Only the late rig's fake clock moves, as if the event loop had held its reader that long.
    late.clock.nanoseconds += GetParam().nanoseconds;

    onTime.readToTheEnd();
    late.readToTheEnd();

    EXPECT_EQ(onTime.body(), QByteArray(" et "));
    EXPECT_EQ(late.body(), onTime.body());
    EXPECT_EQ(late.state.RxShortestMark, onTime.state.RxShortestMark) << "the dit was counted whole, no more";
}

INSTANTIATE_TEST_SUITE_P(Cases, LateTurn,
                         ::testing::Values(LateTurnCase{"IntoTheDit", 2'750'000},
                                           LateTurnCase{"IntoTheDah", 15'000'000},
                                           LateTurnCase{"PastTheWholeWord", 300'000'000}),
                         [](const ::testing::TestParamInfo<LateTurnCase>& info) { return std::string(info.param.name); });

TEST(DecodeWord, NoiseThatNeverRestsHandsBackControlEveryTurnAndKeepsTheCounts)
{
    // Marks of 2 samples and spaces of 3: no space is ever long enough to end a character.
    std::vector<InputRun> noise;
    for (int burst = 0; burst < 20000; ++burst)
        noise.insert(noise.end(), {{true, 2}, {false, 3}});
    ReaderRig rig(noise);
    rig.reader.ReadMorse_Click();

    for (long long turn = 1; turn <= 3; ++turn) {
        rig.reader.ReadingStep();
        // The fake clock stands at whole turns, so no turn ran past its hand-back time.
        EXPECT_EQ(rig.clock.nanoseconds, turn * Reader::HandBackNanoseconds);
        // Every burst's mark has ended an element, none lost or counted twice across the turns.
        EXPECT_EQ(rig.state.RxElementCount, turn * SamplesPerTurn / 5);
        EXPECT_EQ(rig.state.Mode, Modes::Reading);
    }
    // No space ever reached the letter threshold, so no character was written.
    EXPECT_TRUE(rig.body().isEmpty());
}

// Noise whose every change costs the reader more time to take than the input spends on it.
class CostlyNoise : public VirtualInput {
public:
    static constexpr std::int64_t CostNanoseconds = 20'000;

    // Each call charges CostNanoseconds to the fake clock and flips the level. A change to mark is
    // stamped 3 samples after the last change, closing a 3-sample space. A change to space is
    // stamped 2 samples after, closing a 2-sample mark.
    std::optional<InputEdge> nextChange() override
    {
        // The clock is set only after the rig owns the input, so any call before then charges
        // nothing.
        if (clock)
            clock->nanoseconds += CostNanoseconds;
        mark_ = !mark_;
        at_ += (mark_ ? 3 : 2) * Reader::SampleNanoseconds;
        return InputEdge{at_, mark_};
    }

    FakeClock* clock = nullptr;

private:
    std::int64_t at_ = 0;
    bool mark_ = false;
};

TEST(DecodeWord, AnInputTooBusyToFollowStillHandsBackEveryTurn)
{
    auto owned = std::make_unique<CostlyNoise>();
    CostlyNoise& noise = *owned;
    ReaderRig rig(std::move(owned), std::numeric_limits<long long>::max());
    noise.clock = &rig.clock;
    rig.reader.ReadMorse_Click();

    Velkor1::Count elements = 0;
    for (int turn = 0; turn < 3; ++turn) {
        const std::int64_t start = rig.clock.nanoseconds;
        rig.reader.ReadingStep();
        // A turn may overrun its hand-back time by at most the cost of the one change it was
        // taking.
        EXPECT_LE(rig.clock.nanoseconds - start, Reader::HandBackNanoseconds + CostlyNoise::CostNanoseconds);
        EXPECT_GT(rig.state.RxElementCount, elements) << "the reader goes on where it stopped";
        elements = rig.state.RxElementCount;
    }
    // Each mark and space pair spans 5 samples, so this shows the reader has read less than the
    // input has produced.
    EXPECT_LT(elements * 5, rig.samplesSoFar()) << "the reader is behind the input";
    EXPECT_EQ(rig.state.Mode, Modes::Reading);
}

TEST(DecodeWord, ALongSilenceHandsBackControlAndCountsOnWhereItStopped)
{
    constexpr long Silence = 1000000;
    ReaderRig rig(Keying(QuickUnit).word(".").then({false, Silence}).word("-").runs);
    fitThresholdsToQuickUnit(rig);
    const Velkor1& state = rig.state;
    rig.reader.ReadMorse_Click();
    // The first turn ends once the dit's word is written, with the silence still running.
    rig.reader.ReadingStep();
    ASSERT_EQ(state.WorkText, QStringLiteral("e "));

    for (int tick = 0; tick < 3; ++tick) {
        rig.reader.ReadingStep();
        // Every sample since the dit ended has been counted as space, none twice.
        EXPECT_EQ(state.RxSpaceCount, rig.samplesSoFar() - QuickUnit);
        EXPECT_LT(rig.samplesSoFar(), QuickUnit + 7 * QuickUnit + Silence) << "returned before the silence ended";
        EXPECT_EQ(state.WorkText, QStringLiteral("e "));
        EXPECT_EQ(state.Mode, Modes::Reading);
    }
    rig.readToTheEnd();

    EXPECT_EQ(rig.body(), QByteArray("e t "));
    EXPECT_EQ(state.WorkText, QStringLiteral("e t "));
}

TEST(DecodeWord, AStopClickedInSilenceActsAtOnce)
{
    constexpr long Silence = 10000000;
    ReaderRig rig(Keying(QuickUnit).word(".").then({false, Silence}).word("-").runs);
    fitThresholdsToQuickUnit(rig);
    rig.reader.ReadMorse_Click();

    bool clicked = false;
    // The 1000-tick cap ends the loop even if Stop never takes effect, since otherwise it would
    // run for as long as Mode stays Reading.
    for (int tick = 0; tick < 1000 && rig.state.Mode == Modes::Reading; ++tick) {
        rig.reader.ReadingStep();
        // Stop is posted once, after 100 units of silence, and takes effect at the next
        // sendPostedEvents.
        if (!clicked && rig.samplesSoFar() >= 100 * QuickUnit) {
            postStopClick(rig);
            clicked = true;
        }
        QCoreApplication::sendPostedEvents(); // what the event loop does between ticks
    }

    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    // Stopping within one turn of the click means fewer than 100 units plus SamplesPerTurn samples
    // were read.
    EXPECT_LT(rig.samplesSoFar(), 100 * QuickUnit + SamplesPerTurn) << "the silence was not sat out";
    EXPECT_EQ(rig.body(), QByteArray("e \r\n") + ReaderRig::endedLine());
}

TEST(DecodeWord, ARecordingThatBeginsInSilenceGivesOnlyTheWordBlankForIt)
{
    // Ten units of silence before the dit pass the 7-unit word threshold and are expected to give
    // a single blank.
    ReaderRig rig(Keying(QuickUnit).then({false, 10 * QuickUnit}).word(".").runs);
    fitThresholdsToQuickUnit(rig);
    ASSERT_EQ(rig.state.RxSpaceCount, 0) << "as after start-up";
    rig.reader.ReadMorse_Click();

    rig.readToTheEnd();

    EXPECT_EQ(rig.body(), QByteArray(" e "));
    EXPECT_EQ(rig.controls.Text1->toPlainText(), QStringLiteral(" e"));
}

class ElementCountPast32Bits : public ::testing::TestWithParam<Velkor1::Count> {};

// However many elements a character had, its count never wraps into one that decodes otherwise.
TEST_P(ElementCountPast32Bits, StillGivesTheUndecodedText)
{
    ReaderRig rig(Keying(QuickUnit).word(".").runs);
    fitThresholdsToQuickUnit(rig);
    rig.reader.ReadMorse_Click();
    // The dit then adds one element; 0xFFFFFFFF becomes 4294967296, which a 32-bit count would
    // wrap to 0.
    rig.state.RxElementCount = GetParam(); // elements already received of this character

    rig.readWord();

    EXPECT_EQ(rig.body(), QByteArray("### "));
}

INSTANTIATE_TEST_SUITE_P(Counts, ElementCountPast32Bits,
                         ::testing::Values(Velkor1::Count{0x7FFFFFFF}, Velkor1::Count{0xFFFFFFFF},
                                           Velkor1::Count{0x100000001}),
                         [](const ::testing::TestParamInfo<Velkor1::Count>& info) {
                             // Names each case by the count after the dit, for example
                             // Then2147483648 for 0x7FFFFFFF.
                             return "Then" + std::to_string(info.param + 1);
                         });

TEST(DecodeWord, ASecondRecordingKeepsTheSpeedLearntInTheFirst)
{
    constexpr long Unit = 30000;
    // Sixteen dits too close together to be told apart at the start values, then PARIS.
    Keying keying(Unit);
    // At the start thresholds of 200000, the 30000-sample spaces never end a character, so the 16
    // dits make one undecodable character, written as ###. The 16th element adapts the thresholds
    // to 2, 2 and 7 times 30000.
    for (int dit = 0; dit < 16; ++dit)
        keying.then({true, Unit}).then({false, Unit});
    keying.then({false, 300000}).word(".--. .- .-. .. ...");
    ReaderRig rig(keying.runs);
    Velkor1& state = rig.state;
    rig.reader.ReadMorse_Click();
    rig.readWord();
    ASSERT_EQ(state.RxWordThreshold, 7 * Unit);
    // Stop closes the first recording, and the new clock time gives the second recording its own
    // file name.
    rig.stopHandler.StopIt_Click();
    rig.clock.timeText = QStringLiteral("09:06:00");

    rig.reader.ReadMorse_Click();
    rig.readToTheEnd();

    EXPECT_EQ(state.RxDahThreshold, 2 * Unit);
    EXPECT_EQ(state.RxLetterThreshold, 2 * Unit);
    // The name carries the day, month and two-digit year of the rig's date and the new time; the
    // file holds only its heading and paris.
    EXPECT_EQ(rig.files.contents(QStringLiteral("Velkor251203090600.txt")),
              QByteArray("Morse code received, starting 09:06:00 12-25-2003\r\nparis "));
    EXPECT_EQ(rig.files.contents(ReaderRig::recordingName()),
              ReaderRig::firstLine() + "### \r\n" + ReaderRig::endedLine());
}

struct BlockCase {
    const char* name;
    std::vector<const char*> words;
    bool rollsOver;
};

class BlockRule : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockRule, ABlockOfMoreThan50CharactersMakesWayAtTheNextTick)
{
    Keying keying(QuickUnit);
    for (const char* word : GetParam().words)
        keying.word(word);
    // This closing dah is the word read at the tick after the block's size is checked.
    keying.word("-");
    ReaderRig rig(keying.runs);
    fitThresholdsToQuickUnit(rig);
    rig.reader.ReadMorse_Click();
    for (std::size_t word = 0; word < GetParam().words.size(); ++word)
        rig.readWord();
    const QString block = rig.state.WorkText;

    rig.readWord();

    const Velkor1& state = rig.state;
    EXPECT_EQ(state.ShownText, block + QStringLiteral("t "));
    EXPECT_EQ(rig.controls.Text1->toPlainText(), block + QStringLiteral("t"));
    // At fifty characters WorkText keeps growing; at fifty-one it restarts with the new word,
    // while ShownText keeps both.
    EXPECT_EQ(state.WorkText, GetParam().rollsOver ? QStringLiteral("t ") : block + QStringLiteral("t "));
}

constexpr const char* NineEs = ". . . . . . . . .";
constexpr const char* TenEs = ". . . . . . . . . .";

// Each NineEs word is nine e's and a blank, 10 characters, so five of them give 50; ending with
// TenEs gives 51.
INSTANTIATE_TEST_SUITE_P(Cases, BlockRule,
                         ::testing::Values(BlockCase{"Fifty", {NineEs, NineEs, NineEs, NineEs, NineEs}, false},
                                           BlockCase{"FiftyOne", {NineEs, NineEs, NineEs, NineEs, TenEs}, true}),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(BlockRule, LaterTicksShowTheNewBlockAfterTheOldOne)
{
    Keying keying(QuickUnit);
    for (int word = 0; word < 5; ++word)
        keying.word(TenEs);
    keying.word("-").word("..");
    ReaderRig rig(keying.runs);
    fitThresholdsToQuickUnit(rig);
    rig.reader.ReadMorse_Click();

    rig.readToTheEnd();

    // Five TenEs words make 55 characters, so the block rolls over when the t arrives, and the i
    // joins the new block.
    const QString block = QStringLiteral("eeeeeeeeee ").repeated(5);
    EXPECT_EQ(rig.state.ShownText, block + QStringLiteral("t i "));
    EXPECT_EQ(rig.state.WorkText, QStringLiteral("t i "));
    EXPECT_EQ(rig.body(), (block + QStringLiteral("t i ")).toLatin1()) << "the file keeps everything";
}

struct ReadingFailure {
    const char* name;
    std::function<void(ReaderRig&)> sabotage;
    int errorNumber;
};

class FailureWhileReading : public ::testing::TestWithParam<ReadingFailure> {};

TEST_P(FailureWhileReading, IsReportedAndReturnsToIdle)
{
    ReaderRig rig(Keying(QuickUnit).word(".").runs);
    fitThresholdsToQuickUnit(rig);
    rig.reader.ReadMorse_Click();
    // The sabotage comes after recording has started, so the failure hits during the next turn.
    GetParam().sabotage(rig);

    rig.reader.ReadingStep();

    ErrorControls& window = rig.errorWindow.controls();
    EXPECT_TRUE(rig.errorWindow.isVisible());
    EXPECT_EQ(window.Label3->text(), QStringLiteral("Error number %1").arg(GetParam().errorNumber));
    // The error window names the recording file the failure came from.
    EXPECT_EQ(window.Label7->text(), ReaderRig::recordingName());
    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    EXPECT_FALSE(rig.controls.Timer1->isActive());
    EXPECT_EQ(rig.files.openCount(), 0);
    EXPECT_EQ(rig.controls.ReadMorse->backColour(), Colours::Green);
}

// A full disk makes writes fail. Dropping the recording leaves the reader no open file, which is
// expected as a path or file access error.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureWhileReading,
    ::testing::Values(ReadingFailure{"DiskFull", [](ReaderRig& rig) { rig.files.failWrites = true; },
                                     ErrorNumber::DiskFull},
                      ReadingFailure{"RecordingClosedUnderTheReader",
                                     [](ReaderRig& rig) { rig.activityFiles.recording.reset(); },
                                     ErrorNumber::PathFileAccessError}),
    [](const ::testing::TestParamInfo<ReadingFailure>& info) { return std::string(info.param.name); });

} // namespace

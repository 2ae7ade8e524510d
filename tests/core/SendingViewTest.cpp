/*
 * Tests the sending view's word counts. UpdateWordRate shows the minute's words rounded and the
 * running total truncated, copies the clock's time, clears the minute count and stamps the minute
 * field of the time. BeginSession clears both counts, shows the start time, dims the buttons and
 * closes the file being sent. The parameterised minute test shows which items the keyer hands on
 * cause the view's minute check.
 */
#include "CoreRig.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// minuteWords and totalBefore are the counters before the update; perMinute and total are the
// texts expected in Label2[1] and Label2[3].
struct WordRateCase {
    const char* name;
    double minuteWords;
    double totalBefore;
    const char* perMinute;
    const char* total;
};

class WordRateTest : public ::testing::TestWithParam<WordRateCase> {};

TEST_P(WordRateTest, RoundsTheMinuteAndTruncatesTheTotal)
{
    CoreRig rig;
    rig.clock.timeText = QStringLiteral("10:41:03");
    rig.state.MinuteWords = GetParam().minuteWords;
    rig.state.TotalWords = GetParam().totalBefore;

    // UpdateWordRate adds the minute's words to the total before showing it, e.g. 12.6 shows 13
    // for the minute and truncates 0 + 12.6 to 12 for the total.
    rig.sendingView.UpdateWordRate();

    EXPECT_EQ(rig.controls.Label2[1]->text(), QString::fromLatin1(GetParam().perMinute));
    EXPECT_EQ(rig.controls.Label2[3]->text(), QString::fromLatin1(GetParam().total));
    EXPECT_EQ(rig.controls.Label2[2]->text(), QStringLiteral("10:41:03"));
    // MinuteWords goes back to 0 for the next minute, and MinuteStamp keeps only the minute field,
    // "41" of "10:41:03".
    EXPECT_EQ(rig.state.MinuteWords, 0);
    EXPECT_EQ(rig.state.MinuteStamp, QStringLiteral("41"));
}

// totalCarriesAFraction: 12.6 + 0.2 = 12.8 still shows 12, and 0.2 rounds to 0, so the fraction
// stays in TotalWords rather than being lost.
INSTANTIATE_TEST_SUITE_P(Figures, WordRateTest,
                         ::testing::Values(WordRateCase{"belowHalf", 12.4, 0, "12", "12"},
                                           WordRateCase{"aboveHalf", 12.6, 0, "13", "12"},
                                           WordRateCase{"nearlyWhole", 12.8, 0, "13", "12"},
                                           WordRateCase{"totalCarriesAFraction", 0.2, 12.6, "0", "12"}),
                         [](const ::testing::TestParamInfo<WordRateCase>& info) { return std::string(info.param.name); });

TEST(SendingView, FiftyCharactersMakeTenWholeWords)
{
    CoreRig rig;
    rig.state.Rate = 0;
    // Giving 'E' a code lets the keyer send it and count it.
    rig.state.CodeTable['E'] = QStringLiteral("0");
    for (int i = 0; i < 50; ++i)
        rig.keyer.send(KeyedItem::character('E'));
    rig.sendingView.UpdateWordRate();
    // Fifty characters count as ten words, five characters to a word, and both labels show the
    // whole 10.
    EXPECT_EQ(rig.controls.Label2[1]->text(), QStringLiteral("10"));
    EXPECT_EQ(rig.controls.Label2[3]->text(), QStringLiteral("10"));
}

TEST(SendingView, BeginSessionResetsTheCountsAndDimsTheButtons)
{
    CoreRig rig;
    rig.clock.timeText = QStringLiteral("23:59:58");
    rig.state.MinuteWords = 3;
    rig.state.TotalWords = 9;
    // A file is open for sending so the test can show that BeginSession closes it.
    rig.files.files[QStringLiteral("A.TXT")] = "A\r\n";
    rig.activityFiles.sending = rig.files.openForReading(QStringLiteral("A.TXT"));

    rig.sendingView.BeginSession();

    // Label2[0] and Label2[2] both take the start time, and MinuteStamp takes its minute field
    // "59".
    EXPECT_EQ(rig.controls.Label2[0]->text(), QStringLiteral("23:59:58"));
    EXPECT_EQ(rig.controls.Label2[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(rig.controls.Label2[2]->text(), QStringLiteral("23:59:58"));
    EXPECT_EQ(rig.controls.Label2[3]->text(), QStringLiteral("0"));
    EXPECT_FALSE(rig.controls.Label7->isHidden());
    EXPECT_EQ(rig.state.MinuteWords, 0);
    EXPECT_EQ(rig.state.TotalWords, 0);
    EXPECT_EQ(rig.state.MinuteStamp, QStringLiteral("59"));
    EXPECT_EQ(rig.controls.StopIt->backColour(), Colours::Yellow);
    EXPECT_EQ(rig.files.openCount(), 0);
}

// item is what the keyer is given and made whether the minute test must follow it.
struct MinuteTestCase {
    const char* name;
    KeyedItem item;
    bool made;
};

class MinuteTestAfter : public ::testing::TestWithParam<MinuteTestCase> {};

// The keyer tells the view what it took on: a character of text with a code is followed by the
// minute test, a listed or typed character and a word space are not (their sources make it).
TEST_P(MinuteTestAfter, OnlyACharacterOfTextWithACodeMakesIt)
{
    CoreRig rig;
    rig.state.CodeTable['E'] = QStringLiteral("0");
    // The session begins in minute 40 and the clock then moves to minute 41, so only a minute test
    // after the send changes Label2[2] and MinuteStamp.
    rig.clock.timeText = QStringLiteral("10:40:59");
    rig.sendingView.BeginSession();
    rig.clock.timeText = QStringLiteral("10:41:03");

    rig.keyer.send(GetParam().item);

    EXPECT_EQ(rig.controls.Label2[2]->text(), GetParam().made ? QStringLiteral("10:41:03") : QStringLiteral("10:40:59"));
    EXPECT_EQ(rig.state.MinuteStamp, GetParam().made ? QStringLiteral("41") : QStringLiteral("40"));
}

// The blank ' ' has no entry in CodeTable, where only 'E' was set, so it is text without a code
// and makes no test.
INSTANTIATE_TEST_SUITE_P(Items, MinuteTestAfter,
                         ::testing::Values(MinuteTestCase{"textCharacter", KeyedItem::textCharacter('E'), true},
                                           MinuteTestCase{"blankOfText", KeyedItem::textCharacter(' '), false},
                                           MinuteTestCase{"character", KeyedItem::character('E'), false},
                                           MinuteTestCase{"wordSpace", KeyedItem::wordSpace(), false}),
                         [](const ::testing::TestParamInfo<MinuteTestCase>& info) { return std::string(info.param.name); });

} // namespace

#include "widgets/DisplayBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of a case: a key event as the platform delivers it, or the end of the box's wait.
struct Step {
    enum Kind { Press, Release, WaitEnds } kind;
    Qt::Key key = Qt::Key_unknown;
    quint64 timestamp = 0;
    bool flaggedRepeat = false;
};

Step press(Qt::Key key, quint64 timestamp, bool flaggedRepeat = false)
{
    return {Step::Press, key, timestamp, flaggedRepeat};
}
Step release(Qt::Key key, quint64 timestamp, bool flaggedRepeat = false)
{
    return {Step::Release, key, timestamp, flaggedRepeat};
}
const Step waitEnds{Step::WaitEnds};

struct KeyCase {
    const char* name;
    std::vector<Step> steps;
    // What the box reported, in order: "a" for a typed a, "^A" for the release of key A.
    std::string reported;
    // The platform sends a held key's auto-repeat as presses only.
    bool releasesFinal = false;
};

// A box whose reports are written down as they come.
class DisplayBoxKeyFixture : public ::testing::Test {
protected:
    DisplayBoxKeyFixture()
    {
        QObject::connect(&box, &DisplayBox::keyPressed, [this](int code) { reported += static_cast<char>(code); });
        QObject::connect(&box, &DisplayBox::keyReleased,
                         [this](int key) { reported += '^' + std::string(1, static_cast<char>(key)); });
    }

    void run(const Step& step)
    {
        if (step.kind == Step::WaitEnds) {
            box.settleRelease();
            return;
        }
        const QString text = QString(QChar(static_cast<char16_t>(step.key))).toLower();
        QKeyEvent event(step.kind == Step::Press ? QEvent::KeyPress : QEvent::KeyRelease, step.key,
                        Qt::NoModifier, text, step.flaggedRepeat);
        event.setTimestamp(step.timestamp);
        QApplication::sendEvent(&box, &event);
    }

    DisplayBox box;
    std::string reported;
};

class DisplayBoxKeys : public DisplayBoxKeyFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DisplayBoxKeys, ReportsEachRealPressAndReleaseOnce)
{
    box.setReleasesFinal(GetParam().releasesFinal);
    for (const Step& step : GetParam().steps)
        run(step);
    EXPECT_EQ(reported, GetParam().reported);
}

// X11 sends an auto-repeat as a release and a press with the same timestamp; the release
// is flagged only when the press had already arrived, which the timing does not promise.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DisplayBoxKeys,
    ::testing::Values(
        KeyCase{"realRelease", {press(Qt::Key_A, 100), release(Qt::Key_A, 180), waitEnds}, "a^A"},
        KeyCase{"releaseWaitsForItsPair", {press(Qt::Key_A, 100), release(Qt::Key_A, 180)}, "a"},
        KeyCase{"flaggedRepeats",
                {press(Qt::Key_A, 0), release(Qt::Key_A, 660, true), press(Qt::Key_A, 660, true),
                 release(Qt::Key_A, 700, true), press(Qt::Key_A, 700, true), release(Qt::Key_A, 900), waitEnds},
                "aaa^A"},
        KeyCase{"unflaggedPairs",
                {press(Qt::Key_A, 0), release(Qt::Key_A, 660), press(Qt::Key_A, 660), release(Qt::Key_A, 700),
                 press(Qt::Key_A, 700, true), release(Qt::Key_A, 740, true), press(Qt::Key_A, 740, true),
                 release(Qt::Key_A, 900), waitEnds},
                "aaaa^A"},
        KeyCase{"anotherKeyEndsTheWait",
                {press(Qt::Key_A, 0), release(Qt::Key_A, 50), press(Qt::Key_B, 50), release(Qt::Key_B, 90), waitEnds},
                "a^Ab^B"},
        KeyCase{"overlappingKeys",
                {press(Qt::Key_A, 0), press(Qt::Key_B, 20), release(Qt::Key_A, 40), release(Qt::Key_B, 60), waitEnds},
                "ab^A^B"},
        KeyCase{"waitEndingTwiceReportsOnce",
                {press(Qt::Key_A, 0), release(Qt::Key_A, 40), waitEnds, waitEnds}, "a^A"},
        KeyCase{"pressAfterTheWaitIsANewStroke",
                {press(Qt::Key_A, 0), release(Qt::Key_A, 40), waitEnds, press(Qt::Key_A, 90), release(Qt::Key_A, 130),
                 waitEnds},
                "a^Aa^A"}),
    [](const auto& info) { return std::string(info.param.name); });

// With detectable auto-repeat a held key sends presses only, and its one release is real: it is
// reported as it comes, with no wait for a press that will not follow.
INSTANTIATE_TEST_SUITE_P(
    FinalReleases, DisplayBoxKeys,
    ::testing::Values(
        KeyCase{"releaseIsReportedAtOnce", {press(Qt::Key_A, 100), release(Qt::Key_A, 180)}, "a^A", true},
        KeyCase{"heldKeyRepeatsAsPresses",
                {press(Qt::Key_A, 0), press(Qt::Key_A, 660), press(Qt::Key_A, 700), release(Qt::Key_A, 900)},
                "aaa^A", true},
        KeyCase{"pressRightAfterARealRelease",
                {press(Qt::Key_A, 0), release(Qt::Key_A, 40), press(Qt::Key_A, 40), release(Qt::Key_A, 90)},
                "a^Aa^A", true},
        KeyCase{"flaggedReleaseIsStillNotReported",
                {press(Qt::Key_A, 0), release(Qt::Key_A, 660, true), press(Qt::Key_A, 660, true),
                 release(Qt::Key_A, 900)},
                "aa^A", true},
        KeyCase{"overlappingKeys",
                {press(Qt::Key_A, 0), press(Qt::Key_B, 20), release(Qt::Key_A, 40), release(Qt::Key_B, 60)},
                "ab^A^B", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "TestSystem.h"
#include "core/DimButtons.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"

#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const char* const ReadyButtons[] = {"ReadMorse", "Start", "Paris", "SendAll", "TextKey", "MorseKey", "SetRate"};
const char* const SelectedButtons[] = {"VelkorDirectory(0)", "ViewText", "EditScales"};

ColourButton* button(TestSystem& t, const char* name)
{
    return t.system.mainWindow().findChild<ColourButton*>(QString::fromLatin1(name));
}

// A running mode as its start handler would leave it, with both activity files open.
void startMode(TestSystem& t, int mode)
{
    MainControls& c = t.controls();
    t.state().Mode = mode;
    DimButtons(t.state(), c);
    c.Start->setBackColour(t.state().ColourSelected);
    c.Label3->show();
    c.Label14->show();
    c.Label7->show();
    c.Timer1->start();
    t.state().WorkText = QStringLiteral("PARIS ");
    t.state().TextPos = 3;
    t.files.files[QStringLiteral("Sending.txt")] = "AB\r\nC\r\n";
    t.system.activityFiles().sending = t.files.openForReading(QStringLiteral("Sending.txt"));
    t.system.activityFiles().recording = t.files.createForWriting(QStringLiteral("Velkor251203090507.txt"));
    t.system.activityFiles().recording->write(QStringLiteral("paris "));
    c.Text1->setPlainText(QStringLiteral("shown text"));
    c.Label2[1]->setText(QStringLiteral("12"));
    t.state().MinuteWords = 1.4;
    t.state().TotalWords = 7;
    t.state().MinuteStamp = QStringLiteral("05");
    t.state().ListShown = 1;
}

class StopHandlerTest : public ::testing::TestWithParam<int> {};

TEST_P(StopHandlerTest, ReturnsEveryModeToIdle)
{
    const int mode = GetParam();
    TestSystem t;
    t.activateMainWindow();
    startMode(t, mode);
    t.state().PortData = 632;

    t.controls().StopIt->click();

    for (const char* name : ReadyButtons)
        EXPECT_EQ(button(t, name)->backColour(), Colours::Green) << name;
    for (const char* name : SelectedButtons)
        EXPECT_EQ(button(t, name)->backColour(), Colours::Cyan) << name;
    EXPECT_EQ(t.controls().StopIt->backColour(), Colours::ButtonFace);
    EXPECT_FALSE(t.controls().Label3->isVisible());
    EXPECT_FALSE(t.controls().Label14->isVisible());
    EXPECT_FALSE(t.controls().Label7->isVisible());
    EXPECT_FALSE(t.controls().Timer1->isActive());
    EXPECT_TRUE(t.state().WorkText.isEmpty());
    EXPECT_EQ(t.files.openCount(), 0);
    EXPECT_EQ(t.state().TextPos, 0);
    ASSERT_FALSE(t.port.writes().empty());
    EXPECT_EQ(t.port.writes().back().address, 632);
    EXPECT_EQ(t.port.writes().back().value, 0);
    EXPECT_EQ(t.state().Mode, Modes::Idle);

    const QByteArray expectedRecording = mode == Modes::Reading
        ? QByteArray("paris \r\nRecording ended 09:05:07 12-25-2003\r\n")
        : QByteArray("paris ");
    EXPECT_EQ(t.files.contents(QStringLiteral("Velkor251203090507.txt")), expectedRecording);

    // Stop leaves the display, the counters and the listing choice alone.
    EXPECT_EQ(t.controls().Text1->toPlainText(), QStringLiteral("shown text"));
    EXPECT_EQ(t.controls().Label2[1]->text(), QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(t.state().MinuteWords, 1.4);
    EXPECT_DOUBLE_EQ(t.state().TotalWords, 7);
    EXPECT_EQ(t.state().MinuteStamp, QStringLiteral("05"));
    EXPECT_EQ(t.state().ListShown, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, StopHandlerTest, ::testing::Range(Modes::Idle, Modes::KeyboardKey + 1));

TEST(StopHandler, WhileIdleRestoresTheLookAndKeysUpWithoutWritingFiles)
{
    TestSystem t;
    const std::size_t writesBefore = t.port.writes().size();
    const auto filesBefore = t.files.files;
    t.controls().Label14->show();

    t.controls().StopIt->click();

    EXPECT_EQ(t.state().Mode, Modes::Idle);
    EXPECT_FALSE(t.controls().Label14->isVisible());
    EXPECT_EQ(t.port.writes().size(), writesBefore + 1);
    EXPECT_EQ(t.files.files, filesBefore) << "no file is written";
    EXPECT_FALSE(t.system.errorWindow().isVisible());
}

TEST(StopHandler, ARecordingThatCannotBeWrittenIsReportedAndTheModeStillEnds)
{
    TestSystem t;
    startMode(t, Modes::Reading);
    t.files.failWrites = true;

    t.controls().StopIt->click();

    EXPECT_EQ(t.state().Mode, Modes::Idle);
    EXPECT_EQ(t.files.openCount(), 0);
    EXPECT_EQ(t.port.writes().back().value, 0);
    EXPECT_TRUE(t.system.errorWindow().isVisible());
}

TEST(DimButtons, DimsTheActionButtonsLeavesThemEnabledAndClearsTheContext)
{
    TestSystem t;
    t.state().ErrorContext = QStringLiteral("C:\\TEXTS");

    DimButtons(t.state(), t.controls());

    for (const char* name : {"Start", "Paris", "SendAll", "ReadMorse", "TextKey", "MorseKey",
                             "VelkorDirectory(0)", "ViewText", "SetRate", "EditScales"}) {
        EXPECT_EQ(button(t, name)->backColour(), Colours::ButtonFace) << name;
        EXPECT_TRUE(button(t, name)->isEnabled()) << name;
    }
    EXPECT_EQ(t.controls().StopIt->backColour(), Colours::Yellow);
    EXPECT_EQ(t.controls().Command1->backColour(), Colours::Green) << "listing buttons keep their colours";
    EXPECT_EQ(t.controls().Quit->backColour(), Colours::Yellow);
    EXPECT_TRUE(t.state().ErrorContext.isEmpty());
}

} // namespace

/*
 * Tests the round trip between the two scale boxes and the scale file, and the first-run marker
 * file, on the core rig's fake files. Writing puts each box's text on its own line behind a
 * leading character with a CRLF ending, and reading drops the first character of each of two lines
 * back into Text2 and Text3. Failures are checked for the error number raised, the error context
 * left naming the file or the missing line, and no file left open.
 */
#include "CoreRig.h"
#include "RaisedError.h"
#include "storage/FirstRunMarker.h"
#include "storage/ScaleFile.h"
#include "widgets/ScaleBox.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString ScalesName = QStringLiteral("VelkorScales.txt");

class ScaleFileTest : public ::testing::Test {
protected:
    void setScales(const QString& ticks, const QString& rates)
    {
        t.controls.Text2->setText(ticks);
        t.controls.Text3->setText(rates);
    }

    CoreRig t;
    // Built on the rig's error note, controls and files, the same parts the scale editing uses.
    ScaleFile scales{t.errorNote, t.controls, t.files};
};

TEST_F(ScaleFileTest, TheInitialScalesAreWrittenBehindTheMarker)
{
    const QString ticks = t.controls.Text2->text();
    const QString rates = t.controls.Text3->text();

    scales.WriteScales();

    // Splitting on LF leaves the CR at the end of each line and an empty piece after the last
    // ending, hence three pieces.
    const QList<QByteArray> lines = t.files.contents(ScalesName).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "." + ticks.toLatin1() + "\r");
    EXPECT_EQ(lines[1], "." + rates.toLatin1() + "\r");
    EXPECT_EQ(lines[2], QByteArray());
    // The boxes start out holding 103 and 77 characters.
    EXPECT_EQ(ticks.size(), 103);
    EXPECT_EQ(rates.size(), 77);
    EXPECT_EQ(t.state.ErrorContext, QString());
    // No open files means the writer was closed after writing.
    EXPECT_EQ(t.files.openCount(), 0);
}

TEST_F(ScaleFileTest, TextsWithBlanksComeBackUnchanged)
{
    // Leading, trailing and lone blanks, an empty text and a text that already starts with a dot
    // must all survive the added prefix.
    const QStringList texts = {QStringLiteral("  5   10    15  "), QStringLiteral(" "), QString(), QStringLiteral(".dot first")};
    for (const QString& ticks : texts) {
        for (const QString& rates : texts) {
            setScales(ticks, rates);
            scales.WriteScales();
            EXPECT_EQ(t.files.contents(ScalesName), "." + ticks.toLatin1() + "\r\n." + rates.toLatin1() + "\r\n");

            // Overwriting first proves that the read set the boxes, rather than the boxes keeping
            // their old texts.
            setScales(QStringLiteral("overwritten"), QStringLiteral("overwritten"));
            scales.ReadScales();
            EXPECT_EQ(t.controls.Text2->text(), ticks);
            EXPECT_EQ(t.controls.Text3->text(), rates);
        }
    }
}

TEST_F(ScaleFileTest, ReadingDropsTheFirstCharacterWhateverItIs)
{
    // The third line is never read, and "X" leaves an empty text once its first character is
    // dropped.
    t.files.files[ScalesName] = "1 2 3\r\nX\r\nignored\r\n";
    scales.ReadScales();
    EXPECT_EQ(t.controls.Text2->text(), QStringLiteral(" 2 3"));
    EXPECT_EQ(t.controls.Text3->text(), QString());
    // Reading leaves the cursor at the start of Text2.
    EXPECT_EQ(t.controls.Text2->cursorPosition(), 0);
    EXPECT_EQ(t.files.openCount(), 0);
}

TEST_F(ScaleFileTest, FewerThanTwoLinesIsInputPastEnd)
{
    int line = 1;
    for (const QByteArray& bytes : {QByteArray(), QByteArray(".one line\r\n")}) {
        t.files.files[ScalesName] = bytes;
        EXPECT_EQ(raisedErrorNumber([&] { scales.ReadScales(); }), ErrorNumber::InputPastEnd) << bytes.constData();
        EXPECT_EQ(t.state.ErrorContext,
                  QStringLiteral("Unknown error: line %1 of VelkorScales.txt is missing: the file needs 2 lines")
                      .arg(line++));
        EXPECT_EQ(t.files.openCount(), 0);
    }
}

TEST_F(ScaleFileTest, AFailedWriteKeepsTheOldFileAndNamesIt)
{
    t.files.files[ScalesName] = ".old ticks\r\n.old rates\r\n";
    setScales(QStringLiteral("new ticks"), QStringLiteral("new rates"));
    t.files.failWrites = true;

    EXPECT_EQ(raisedErrorNumber([&] { scales.WriteScales(); }), ErrorNumber::DiskFull);

    // The old contents stay, since nothing reaches the stored file until the writer is closed.
    EXPECT_EQ(t.files.contents(ScalesName), QByteArray(".old ticks\r\n.old rates\r\n"));
    EXPECT_EQ(t.state.ErrorContext, ScalesName);
    EXPECT_EQ(t.files.openCount(), 0);
}

TEST_F(ScaleFileTest, TheFirstRunMarkerSaysWhenTheProgramWasFirstLoaded)
{
    // The marker takes the clock's date and time texts unchanged, after its fixed words.
    t.clock.dateText = QStringLiteral("01-02-2004");
    t.clock.timeText = QStringLiteral("23:59:08");

    FirstRunMarker(t.errorNote, t.files, t.clock).writeFirstRunMarker();

    EXPECT_EQ(t.files.contents(QStringLiteral("ClearVelkor.txt")), QByteArray("Velkor first loaded 01-02-2004 23:59:08\r\n"));
    EXPECT_EQ(t.state.ErrorContext, QString());
    EXPECT_EQ(t.files.openCount(), 0);
}

TEST_F(ScaleFileTest, AMarkerThatCannotBeWrittenIsNamedAndNotLeftBehind)
{
    t.files.failWrites = true;
    EXPECT_EQ(raisedErrorNumber([&] { FirstRunMarker(t.errorNote, t.files, t.clock).writeFirstRunMarker(); }),
              ErrorNumber::DiskFull);
    // A failed marker write leaves no file behind at all.
    EXPECT_FALSE(t.files.exists(QStringLiteral("ClearVelkor.txt")));
    EXPECT_EQ(t.state.ErrorContext, QStringLiteral("ClearVelkor.txt"));
}

} // namespace

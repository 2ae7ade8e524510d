/*
 * Tests that every error report naming a folder is shown whole. Each message is combined with each
 * folder, raised through ErrorReporter::trap, and events are processed so the window can lay
 * itself out. The description, number, context and advice labels are then checked: every wrapped
 * line fits the label's width, all lines fit its height, no later sibling covers the text and the
 * window lies within the screen's free area. Two further cases check that the layout grows for
 * long text and returns exactly to its design, and that a grown window moves up onto the screen.
 */
#include "CoreRig.h"
#include "errors/Advice.h"
#include "errors/ErrorReporter.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/ErrorControls.h"
#include "widgets/ShapeWidget.h"
#include "widgets/WrappingLabel.h"
#include "windows/ErrorWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

// A report that names a folder, as the program raises it; %1 stands for the folder.
struct Message {
    const char* name;
    int number;
    const char* description; // empty: the platform's own description of the number
    const char* context;
    const char* advice;      // null: the advice chosen by the number, or the start-up's
};

// Rows with advice set ErrorAdvice themselves; the WAV rows put the folder in the description and
// leave the context empty.
const Message Messages[] = {
    {"viewTextFileMissing", 53, "", "%1\\NOTES.TXT", nullptr},
    {"viewTextFileRefused", 70, "", "%1\\NOTES.TXT", nullptr},
    {"textFileDirectory", 75, "", "%1", nullptr},
    {"folderListChosen", 76, "", "%1", nullptr},
    {"fileListClicked", 53, "", "%1\\CQ WW CONTEST.TXT", nullptr},
    {"fileNameNotKept", 64, "", "%1\\MORSE\u00C9\u20AC.TXT",
     "Velkor cannot keep this name in its settings: rename it with Latin-1 letters only, no line end or backslash"},
    {"defaultDrive", 71, "", "Cannot correctly access Velkor Directory Default Drive path  %1", nullptr},
    {"driveC", 76, "", "Cannot correctly access Velkor Directory (Drive C$) path  %1", nullptr},
    {"startupCannotRead", 70, "", "Cannot read VelkorSettings.txt in %1", nullptr},
    {"startupCannotCreate", 75, "", "Cannot create VelkorScales.txt in %1", nullptr},
    {"notSavedAfterStoppedLoading", 58, "",
     "VelkorSettings.txt not saved: loading stopped before reading it, so it is kept as it is",
     "Loading stopped at: Cannot read VelkorSettings.txt in %1. "
     "Let Velkor read VelkorSettings.txt, then start Velkor again"},
    {"unknownErrorWithStartupAdvice", 52, "", "Unknown error: line 3 of %1\\VelkorCode.txt is empty", nullptr},
    {"wavCutShort", 62, "WAV file '%1/rx.wav': the data chunk: the file is cut short", "", nullptr},
    {"wavNotPcm", 321, "WAV file '%1/rx.wav': 32-bit floating-point samples: Velkor reads 16-bit PCM", "", nullptr},
};

// Appends part until the text is at least length long, then cuts it, e.g. "C:\\" plus 11 parts of
// 18 characters is 201, cut to 200.
QString repeatedTo(int length, const QString& start, const QString& part)
{
    QString text = start;
    while (text.size() < length)
        text += part;
    return text.left(length);
}

// name is only the case-name suffix; path replaces %1 in the message.
struct Folder {
    const char* name;
    QString path;
};

// A folder of 24 characters, and long ones with and without blanks.
const Folder Folders[] = {
    {"folderOf24", QStringLiteral("C:\\HAMRADIO\\MORSE\\CW2024")},
    {"long200", repeatedTo(200, QStringLiteral("C:\\"), QStringLiteral("CONTEST LOGS 2026\\"))},
    {"long200NoBlanks", repeatedTo(200, QStringLiteral("C:\\"), QStringLiteral("QSO_ARCHIVE_G4ABC\\"))},
};

using MessageCase = std::tuple<Message, Folder>;

// GoogleTest uses PrintTo overloads to print parameter values in failure output; only the name is
// printed.
void PrintTo(const Message& message, std::ostream* out)
{
    *out << message.name;
}

void PrintTo(const Folder& folder, std::ostream* out)
{
    *out << folder.name;
}

// Joins both names, e.g. "folderListChosen_long200".
std::string caseName(const ::testing::TestParamInfo<MessageCase>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

class WholeMessages : public ::testing::TestWithParam<MessageCase> {
protected:
    WholeMessages() { rig.state.ErrorAdvice = startupAdvice(); }

    // An empty description throws withNumber so the platform's text is shown; QString::arg leaves
    // a text without %1 as it is.
    void report(const Message& message, const QString& folder)
    {
        const QString description = QString::fromUtf8(message.description);
        const RunTimeError error = description.isEmpty() ? RunTimeError::withNumber(message.number)
                                                         : RunTimeError(message.number, description.arg(folder));
        rig.state.ErrorContext = QString::fromUtf8(message.context).arg(folder);
        if (message.advice)
            rig.state.ErrorAdvice = QString::fromUtf8(message.advice).arg(folder);
        reporter.trap([&error] { throw error; });
        // Lets the window's resize and layout events run before geometries are read.
        QApplication::processEvents();
    }

    CoreRig rig;
    ErrorWindow errorWindow;
    ErrorControls& controls = errorWindow.controls();
    ErrorReporter reporter{rig.errorNote, rig.state, controls, rig.controls, rig.desktop};
};

// Each line of the label lies within its width, and the lines' height within its own; no
// control stacked above it covers that height and the window holds all of it.
void expectShownWhole(const WrappingLabel& label, const QWidget& window)
{
    // Joining the shown lines must give back the text, so wrapping neither drops nor adds
    // characters; line ends are trimmed only for the width check.
    const std::string name = label.objectName().toStdString();
    const QStringList lines = label.shownLines();
    EXPECT_EQ(lines.join(QString()), label.text()) << name;
    const QFontMetrics metrics = label.fontMetrics();
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), label.width()) << name << ": " << line.toStdString();
    // The height of all lines centred at the label's width, measured in a rect tall enough not to
    // clip them.
    const int textHeight = metrics.boundingRect(QRect(0, 0, label.width(), 100000), Qt::AlignHCenter,
                                                lines.join(QLatin1Char('\n'))).height();
    EXPECT_LE(textHeight, label.height()) << name << ": " << lines.size() << " lines";

    const QRect text(label.geometry().topLeft(), QSize(label.width(), textHeight));
    EXPECT_TRUE(window.rect().contains(text)) << name;
    const QObjectList& siblings = window.children();
    // Children listed after the label are stacked above it; a sibling whose geometry encloses the
    // whole label is skipped, and any other must not overlap the text.
    for (qsizetype above = siblings.indexOf(&label) + 1; above < siblings.size(); ++above) {
        const auto* cover = qobject_cast<const QWidget*>(siblings[above]);
        if (cover && !cover->geometry().contains(label.geometry())) {
            EXPECT_FALSE(cover->geometry().intersects(text))
                << name << " is covered by " << cover->objectName().toStdString();
        }
    }
}

TEST_P(WholeMessages, EveryLineOfTheReportIsShownInTheWindowOnTheScreen)
{
    const auto& [message, folder] = GetParam();
    report(message, folder.path);

    // Each of the four report labels must be a WrappingLabel so its shown lines can be read.
    for (const ColourLabel* shown : {controls.Label2, controls.Label3, controls.Label7, controls.Label1}) {
        const auto* label = qobject_cast<const WrappingLabel*>(shown);
        ASSERT_NE(label, nullptr) << shown->objectName().toStdString();
        expectShownWhole(*label, errorWindow);
    }
    // frameGeometry includes the window frame, so the whole window must lie in the free screen
    // area.
    EXPECT_TRUE(errorWindow.screen()->availableGeometry().contains(errorWindow.frameGeometry()));
}

// 14 messages by 3 folders give 42 cases.
INSTANTIATE_TEST_SUITE_P(NamingAFolder, WholeMessages,
                         ::testing::Combine(::testing::ValuesIn(Messages), ::testing::ValuesIn(Folders)), caseName);

TEST_F(WholeMessages, AShortReportKeepsTheDesignedLayoutAndALaterOneGrowsAndShrinksIt)
{
    const QRect designedContext = controls.Label7->geometry();
    const QRect designedAdvice = controls.Label1->geometry();
    const QSize designed = errorWindow.size();

    // folderListChosen with the long folder without blanks makes the context wrap, so the context,
    // the advice below it, Shape2 and the window all grow.
    report(Messages[3], Folders[2].path);
    EXPECT_GT(controls.Label7->height(), designedContext.height());
    EXPECT_GT(controls.Label1->y(), designedAdvice.y()) << "the advice moves below the grown context";
    EXPECT_GT(controls.Shape2->geometry().bottom(), controls.Label1->geometry().bottom());
    EXPECT_GT(errorWindow.height(), designed.height());

    // A short folder must restore the designed geometry exactly, so the layout is rebuilt from its
    // design rather than from the last grown size.
    report(Messages[3], QStringLiteral("C:\\CW"));
    EXPECT_EQ(controls.Label7->geometry(), designedContext);
    EXPECT_EQ(controls.Label1->geometry(), designedAdvice);
    EXPECT_EQ(errorWindow.size(), designed);
}

TEST_F(WholeMessages, AWindowThatGrowsPastTheFootOfTheScreenMovesUpOntoIt)
{
    errorWindow.show();
    const int designedHeight = errorWindow.height();
    const QRect free = errorWindow.screen()->availableGeometry();
    // QRect::bottom is inclusive, so bottom + 1 minus the frame height places the frame's last row
    // on the last free row.
    errorWindow.move(errorWindow.x(), free.bottom() + 1 - errorWindow.frameGeometry().height());
    QApplication::processEvents();

    // notSavedAfterStoppedLoading puts the long folder in the advice, growing the window past the
    // foot of the screen, and it must move up to stay within the free area.
    report(Messages[10], Folders[1].path);

    EXPECT_GT(errorWindow.height(), designedHeight);
    EXPECT_TRUE(free.contains(errorWindow.frameGeometry()));
}

} // namespace

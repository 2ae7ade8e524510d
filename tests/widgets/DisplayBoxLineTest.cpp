/*
 * Checks that DisplayBox::showLine replaces whatever the box held and shows a line whole up to
 * LongestShownLine characters, or past that only its first LongestShownLine characters followed by
 * one ellipsis character. The cases run from an empty line to a megabyte, filled with one letter
 * or with blanks.
 */
#include "widgets/DisplayBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LineCase {
    const char* name;
    int length;
    char filler;
};

class DisplayBoxLine : public ::testing::TestWithParam<LineCase> {};

// What the box shows of a line: all of it up to its limit, past that its beginning and an ellipsis.
TEST_P(DisplayBoxLine, ShowsTheLineOrItsBeginning)
{
    QString line(GetParam().length, QLatin1Char(GetParam().filler));
    // A digit every seventh character makes any shift or loss in the shown beginning visible to
    // the comparison; with blank filler the line becomes digits separated by six blanks.
    for (int i = 0; i < line.size(); i += 7)
        line[i] = QLatin1Char(static_cast<char>('0' + i % 10));
    DisplayBox box;
    // Text already in the box must be replaced, not added to.
    box.setPlainText(QStringLiteral("earlier text"));
    box.showLine(line);

    const QString shown = box.toPlainText();
    if (line.size() <= DisplayBox::LongestShownLine) {
        EXPECT_EQ(shown, line);
    } else {
        // For the oneOver case the result has LongestShownLine + 1 characters, the same count as
        // the line, but the last one is the ellipsis instead of the line's own last character.
        EXPECT_EQ(shown.size(), DisplayBox::LongestShownLine + 1);
        EXPECT_EQ(shown.chopped(1), line.left(DisplayBox::LongestShownLine));
        EXPECT_EQ(shown.back(), QChar(0x2026));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, DisplayBoxLine,
    ::testing::Values(LineCase{"empty", 0, 'x'}, LineCase{"short", 40, ' '},
                      LineCase{"atTheLimit", DisplayBox::LongestShownLine, 'x'},
                      LineCase{"oneOver", DisplayBox::LongestShownLine + 1, 'x'},
                      LineCase{"megabyteWithoutBlanks", 1 << 20, 'x'},
                      LineCase{"megabyteOfWords", 1 << 20, ' '}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

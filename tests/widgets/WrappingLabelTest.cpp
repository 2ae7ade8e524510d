/*
 * Checks how WrappingLabel breaks text at a fixed width of 200 pixels. shownLines must join back
 * to the exact text, a sentence may break only after blanks, and a path with no blanks must be
 * split inside its names. heightForWidth must give room for every line, and the last line must
 * actually be drawn. show() sets the text and then resizes the label to heightForWidth(Width), so
 * each test reads the layout at the height the label itself asks for.
 */
#include "widgets/WrappingLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int Width = 200;

class WrappingLabelTest : public ::testing::Test {
protected:
    // With top alignment the lines start at the top, so the last-line test can find the last
    // line's band by dividing the height evenly.
    WrappingLabelTest() { label.setAlignment(Qt::AlignHCenter | Qt::AlignTop); }

    void show(const QString& text)
    {
        label.setText(text);
        label.resize(Width, label.heightForWidth(Width));
    }

    int widestLine() const
    {
        int widest = 0;
        // Lines are trimmed so that a blank left at a break does not count toward the width.
        for (const QString& line : label.shownLines())
            widest = std::max(widest, label.fontMetrics().horizontalAdvance(line.trimmed()));
        return widest;
    }

    WrappingLabel label{QString()};
};

TEST_F(WrappingLabelTest, BreaksAPathWithoutBlanksInsideItsNamesAndKeepsEveryCharacter)
{
    const QString path = QStringLiteral("C:\\QSO_ARCHIVE_G4ABC\\CONTEST_LOGS_2026\\FIELD_DAY\\PORTABLE\\NOTES.TXT");
    show(path);

    EXPECT_GE(label.shownLines().size(), 3);
    // Joining with no separator shows that no character was dropped or added at a break.
    EXPECT_EQ(label.shownLines().join(QString()), path);
    EXPECT_LE(widestLine(), Width);
}

TEST_F(WrappingLabelTest, BreaksASentenceOnlyAtBlanks)
{
    const QString advice =
        QStringLiteral("File Path not found. If you are in Directory and the filter is On, click it Off");
    show(advice);

    const QStringList lines = label.shownLines();
    ASSERT_GE(lines.size(), 2);
    // Every line but the last must end in the blank it broke after, so no break falls inside a
    // word.
    for (qsizetype index = 0; index + 1 < lines.size(); ++index)
        EXPECT_TRUE(lines[index].endsWith(QLatin1Char(' '))) << lines[index].toStdString();
    EXPECT_EQ(lines.join(QString()), advice);
}

TEST_F(WrappingLabelTest, NeedsTheHeightOfAllItsLines)
{
    show(QStringLiteral("Error number 76"));
    const int oneLine = label.height();
    show(QStringLiteral("Cannot correctly access Velkor Directory (Drive C$) path  C:\\HAMRADIO\\MORSE\\CW2024"));

    EXPECT_EQ(label.shownLines().size(), 3);
    EXPECT_GE(label.height(), 3 * oneLine);
    // The label must also be at least as tall as Qt's own layout of the shown lines, one per row.
    EXPECT_GE(label.height(), label.fontMetrics().boundingRect(QRect(0, 0, Width, 1000), Qt::AlignHCenter,
                                                               label.shownLines().join(QLatin1Char('\n'))).height());
}

TEST_F(WrappingLabelTest, DrawsTheLastLineOfAPathWithoutBlanks)
{
    show(QStringLiteral("C:\\") + QString(60, QLatin1Char('W')));
    const auto lines = static_cast<int>(label.shownLines().size());
    ASSERT_GE(lines, 2);

    QImage image(label.size(), QImage::Format_RGB32);
    label.render(&image);
    const QRgb background = image.pixel(0, 0);
    // This assumes the lines share the height evenly: 3 lines in 60 pixels put the last line at
    // row 40 and below.
    const int lastLineTop = label.height() * (lines - 1) / lines;
    bool inked = false;
    for (int y = lastLineTop; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != background;
    EXPECT_TRUE(inked) << "the last line is drawn";
}

} // namespace

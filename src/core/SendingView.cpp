/*
 * Keeps the word counts and the word-rate labels of a sending session. BeginSession zeroes the
 * counts, shows the start time and stores its minute. Each character sent adds a fifth of a word,
 * and a text character then runs the minute test. When the minute changes, the test folds the
 * minute's words into the total, shows both, and restarts the minute from the current time.
 */
#include "core/SendingView.h"

#include "core/ActivityFiles.h"
#include "core/DimButtons.h"
#include "core/RecordParts.h"
#include "platform/system/Clock.h"
#include "widgets/ColourLabel.h"
#include "widgets/MainControls.h"

#include <cmath>

namespace {

// The minute digits of a time of day written hh:mm:ss.
QString minuteDigits(const QString& timeOfDay)
{
    // Takes the characters at zero-based positions 3 and 4: "14:07:33" gives "07".
    return timeOfDay.mid(3, 2);
}

} // namespace

SendingView::SendingView(WordCountPart& counts, const PalettePart& palette, ErrorNote& errorNote,
                         MainControls& controls, Clock& clock, ActivityFiles& files)
    : counts_(counts), palette_(palette), errorNote_(errorNote), controls_(controls), clock_(clock), files_(files)
{
}

void SendingView::BeginSession()
{
    counts_.MinuteStamp = clock_.timeOfDay();
    files_.closeAll();
    controls_.Label2[0]->setText(counts_.MinuteStamp);
    controls_.Label2[1]->setText(QStringLiteral("0"));
    // Labels 0 and 2 take the full time of day; MinuteStamp is cut to its minute digits only at
    // the end.
    controls_.Label2[2]->setText(counts_.MinuteStamp);
    controls_.Label2[3]->setText(QStringLiteral("0"));
    controls_.Label7->show();
    counts_.MinuteWords = 0;
    counts_.TotalWords = 0;
    DimButtons(palette_, controls_, errorNote_);
    counts_.MinuteStamp = minuteDigits(counts_.MinuteStamp);
}

bool SendingView::MinuteTest()
{
    // Only the minute digits are compared, so the words of a minute are folded in with the first
    // text character after it ends.
    if (minuteDigits(clock_.timeOfDay()) == counts_.MinuteStamp)
        return false;
    UpdateWordRate();
    return true;
}

void SendingView::UpdateWordRate()
{
    counts_.TotalWords += counts_.MinuteWords;
    // The minute's words are rounded to the nearest whole word: four characters, 0.8, show as 1.
    controls_.Label2[1]->setText(QString::number(std::llround(counts_.MinuteWords)));
    const QString now = clock_.timeOfDay();
    controls_.Label2[2]->setText(now);
    // Sums of fifths are inexact in binary; a total meant as 10 must not show as 9.
    controls_.Label2[3]->setText(QString::number(static_cast<long long>(std::floor(counts_.TotalWords + 1e-9))));
    counts_.MinuteWords = 0;
    counts_.MinuteStamp = minuteDigits(now);
}

void SendingView::characterSent(const KeyedItem& item)
{
    // Every kind of item counts; only a text character triggers the test, so other items wait for
    // the next text character.
    counts_.MinuteWords += 0.2;
    if (item.kind == KeyedItem::Kind::TextCharacter)
        MinuteTest();
}

void SendingView::wordGapSent()
{
    controls_.Label14->hide();
}

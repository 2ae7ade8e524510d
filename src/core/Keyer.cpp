#include "core/Keyer.h"

#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/DimButtons.h"
#include "core/KeyingExecutor.h"
#include "core/RecordParts.h"
#include "platform/port/common/PortIo.h"
#include "platform/system/Clock.h"
#include "platform/system/Desktop.h"
#include "widgets/ColourLabel.h"
#include "widgets/MainControls.h"

#include <QScrollBar>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr std::int64_t NanosecondsPerRateCount = 5'000'000; // Rate passes take 1/200 s
constexpr std::int64_t Latest = std::numeric_limits<std::int64_t>::max();
// The widest count is a word gap: 4 units of slider x Rate passes. At the bounds (a Rate of
// either sign) it and its time in ns are far inside 64 bits (1.6e11 passes, 8e17 ns against
// 9.2e18).
constexpr int WidestGapFactor = 4;
static_assert(Keyer::MaxSpeedSetting * Keyer::MaxRate * WidestGapFactor
                  <= Latest / NanosecondsPerRateCount,
              "every count of passes at the bounds, and its time in ns, fits in 64 bits");

// a x b, or nothing when the product does not fit.
std::optional<std::int64_t> checkedProduct(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

// The minute digits of a time of day written hh:mm:ss.
QString minuteDigits(const QString& timeOfDay)
{
    return timeOfDay.mid(3, 2);
}

} // namespace

Keyer::Keyer(KeyerParts parts, MainControls& controls, KeyingExecutor& executor, Clock& clock, Desktop& desktop,
             BusyGuard& guard, ActivityFiles& files)
    : units_(parts.units), codes_(parts.codes), registers_(parts.registers), palette_(parts.palette),
      errorNote_(parts.errorNote), controls_(controls), executor_(executor), clock_(clock), desktop_(desktop),
      guard_(guard), files_(files)
{
}

void Keyer::HScroll1_Change()
{
    recomputeUnits();
}

void Keyer::recomputeUnits()
{
    units_.SpeedSetting = controls_.HScroll1->value();
    // Within the bounds the products cannot overflow (above); a Rate from anywhere else that
    // would leaves every unit at 0, and the busy guard keys nothing until it is measured again.
    const auto unit = checkedProduct(units_.SpeedSetting, units_.Rate);
    const auto wordGap = unit ? checkedProduct(*unit, WidestGapFactor) : std::nullopt;
    const std::int64_t element = wordGap ? *unit : 0;
    units_.ElementLength[0] = element;
    units_.ElementLength[1] = 3 * element;
    units_.ElementGap = element;
    units_.LetterGap = 3 * element;
    units_.WordGap = WidestGapFactor * element;
}

float Keyer::readWholeSecond()
{
    lastWholeSecond_ = static_cast<float>(std::trunc(clock_.secondsSinceMidnight()));
    return lastWholeSecond_;
}

std::int64_t Keyer::passesToNanoseconds(std::int64_t passes) const
{
    // With no measured Rate every count waits nothing, as a count of 0 does.
    if (passes <= 0 || units_.Rate <= 0)
        return 0;
    // Wide enough for any 64-bit count times 5 000 000; a time beyond the clock's range
    // is held at its end rather than wrapped into the past.
    const __int128 nanoseconds = static_cast<__int128>(passes) * NanosecondsPerRateCount / units_.Rate;
    return nanoseconds > Latest ? Latest : static_cast<std::int64_t>(nanoseconds);
}

void Keyer::CountDown()
{
    executor_.waitOutPending();
    units_.DelayCounter = 0;
}

void Keyer::CalibrateRate()
{
    units_.Rate = 0;
    const float noted = readWholeSecond();
    float secondStart;
    do {
        secondStart = readWholeSecond();
    } while (secondStart == noted);
    // A fall from the last second of the day to 0 is a change like any other.
    do {
        ++units_.Rate;
    } while (readWholeSecond() == secondStart);
    units_.Rate /= 200;
    controls_.Label8->setText(QStringLiteral("Rate = ") + QString::number(units_.Rate));
    recomputeUnits();
}

void Keyer::SetRate_Click()
{
    if (!guard_.admit(GuardedAction::SetTiming))
        return;
    CalibrateRate();
    if (afterCalibration_)
        afterCalibration_();
    desktop_.beep();
    desktop_.messageBox(QStringLiteral("Timing rate adjusted"), MessageIcon::Exclamation);
}

void Keyer::keyLine(int value, std::int64_t nanoseconds, bool holdFromWrite)
{
    step_.push_back(KeyAction{static_cast<std::int16_t>(registers_.PortData), static_cast<std::int16_t>(value),
                              nanoseconds, holdFromWrite, false});
}

std::int64_t Keyer::lengthOf(Stretch stretch, const std::optional<LineTiming>& timing)
{
    const auto index = static_cast<std::size_t>(stretch);
    if (timing)
        return std::array{timing->dit, timing->dah, timing->elementGap, timing->letterRest, timing->wordSpace}[index];
    units_.DelayCounter = std::array{units_.ElementLength[0], units_.ElementLength[1], units_.ElementGap,
                                     units_.LetterGap, units_.WordGap}[index];
    return passesToNanoseconds(units_.DelayCounter);
}

void Keyer::handOverUnlessGathering()
{
    if (!gathering_)
        handOver();
}

void Keyer::handOver()
{
    gathering_ = false;
    executor_.hand(std::exchange(step_, {}));
}

void Keyer::send(const KeyedItem& item)
{
    switch (item.kind) {
    case KeyedItem::Kind::Character:
        units_.CharCode = item.charCode;
        keyCharacter(item.timing);
        break;
    case KeyedItem::Kind::TextCharacter:
        units_.CharCode = item.charCode;
        if (!codes_.CodeTable.at(static_cast<std::size_t>(units_.CharCode)).isEmpty()) {
            keyCharacter(item.timing);
            MinuteTest();
        } else {
            keyWordGap(item.timing);
        }
        break;
    case KeyedItem::Kind::WordSpace:
        keyWordGap(item.timing);
        break;
    case KeyedItem::Kind::Silence:
        keyLine(item.timing && item.timing->ptt ? PttBit : 0, item.silence);
        handOverUnlessGathering();
        break;
    }
}

void Keyer::SendCharacter()
{
    keyCharacter(std::nullopt);
}

void Keyer::keyCharacter(const std::optional<LineTiming>& timing)
{
    const int ptt = timing && timing->ptt ? PttBit : 0;
    // PTT goes up ahead of the first mark and stays up through it.
    if (timing && timing->pttLead > 0)
        keyLine(ptt, timing->pttLead, true);
    const QString code = codes_.CodeTable.at(static_cast<std::size_t>(units_.CharCode));
    for (units_.ElementPos = 1; units_.ElementPos <= code.size(); ++units_.ElementPos) {
        const QChar digit = code.at(units_.ElementPos - 1);
        // Only 0 (dit) and 1 (dah) are elements; any other character keys nothing.
        if (digit != QLatin1Char('0') && digit != QLatin1Char('1'))
            continue;
        units_.ElementDigit = digit.digitValue();
        // The mark runs from when the key is down, so a late key-down still keys it whole.
        keyLine(KeyBit | ptt, lengthOf(units_.ElementDigit == 0 ? Stretch::Dit : Stretch::Dah, timing), true);
        keyLine(ptt, lengthOf(Stretch::ElementGap, timing));
    }
    keyLine(ptt, lengthOf(Stretch::LetterGap, timing));
    handOverUnlessGathering();
    CountCharacter();
}

void Keyer::CountCharacter()
{
    units_.MinuteWords += 0.2;
}

void Keyer::SendWordGap()
{
    keyWordGap(std::nullopt);
}

void Keyer::keyWordGap(const std::optional<LineTiming>& timing)
{
    keyLine(timing && timing->ptt ? PttBit : 0, lengthOf(Stretch::WordGap, timing));
    handOverUnlessGathering();
    controls_.Label14->hide();
}

void Keyer::writeAtOnce(int value)
{
    executor_.hand(
        {KeyAction{static_cast<std::int16_t>(registers_.PortData), static_cast<std::int16_t>(value), 0, true, true}});
}

void Keyer::cutShort()
{
    executor_.keyUpAtOnce(static_cast<std::int16_t>(registers_.PortData));
}

std::int64_t Keyer::silenceEnds()
{
    return executor_.silenceEnds();
}

bool Keyer::readyForNextStep()
{
    return executor_.readyForNextStep();
}

bool Keyer::keying()
{
    return executor_.keying();
}

void Keyer::BeginSession()
{
    units_.MinuteStamp = clock_.timeOfDay();
    files_.closeAll();
    controls_.Label2[0]->setText(units_.MinuteStamp);
    controls_.Label2[1]->setText(QStringLiteral("0"));
    controls_.Label2[2]->setText(units_.MinuteStamp);
    controls_.Label2[3]->setText(QStringLiteral("0"));
    controls_.Label7->show();
    units_.MinuteWords = 0;
    units_.TotalWords = 0;
    DimButtons(palette_, controls_, errorNote_);
    units_.MinuteStamp = minuteDigits(units_.MinuteStamp);
}

bool Keyer::MinuteTest()
{
    if (minuteDigits(clock_.timeOfDay()) == units_.MinuteStamp)
        return false;
    UpdateWordRate();
    return true;
}

void Keyer::UpdateWordRate()
{
    units_.TotalWords += units_.MinuteWords;
    controls_.Label2[1]->setText(QString::number(std::llround(units_.MinuteWords)));
    const QString now = clock_.timeOfDay();
    controls_.Label2[2]->setText(now);
    // Sums of fifths are inexact in binary; a total meant as 10 must not show as 9.
    controls_.Label2[3]->setText(QString::number(static_cast<long long>(std::floor(units_.TotalWords + 1e-9))));
    units_.MinuteWords = 0;
    units_.MinuteStamp = minuteDigits(now);
}

#include "core/Keyer.h"

#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/DimButtons.h"
#include "core/KeyingExecutor.h"
#include "core/Velkor1.h"
#include "platform/system/Clock.h"
#include "platform/system/Desktop.h"
#include "widgets/ColourLabel.h"
#include "widgets/MainControls.h"

#include <QScrollBar>
#include <cmath>
#include <limits>
#include <optional>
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

Keyer::Keyer(Velkor1& state, MainControls& controls, KeyingExecutor& executor, Clock& clock, Desktop& desktop,
             BusyGuard& guard, ActivityFiles& files)
    : state_(state), controls_(controls), executor_(executor), clock_(clock), desktop_(desktop), guard_(guard),
      files_(files)
{
}

void Keyer::HScroll1_Change()
{
    recomputeUnits();
}

void Keyer::recomputeUnits()
{
    state_.SpeedSetting = controls_.HScroll1->value();
    // Within the bounds the products cannot overflow (above); a Rate from anywhere else that
    // would leaves every unit at 0, and the busy guard keys nothing until it is measured again.
    const auto unit = checkedProduct(state_.SpeedSetting, state_.Rate);
    const auto wordGap = unit ? checkedProduct(*unit, WidestGapFactor) : std::nullopt;
    const std::int64_t element = wordGap ? *unit : 0;
    state_.ElementLength[0] = element;
    state_.ElementLength[1] = 3 * element;
    state_.ElementGap = element;
    state_.LetterGap = 3 * element;
    state_.WordGap = WidestGapFactor * element;
}

float Keyer::readWholeSecond()
{
    lastWholeSecond_ = static_cast<float>(std::trunc(clock_.secondsSinceMidnight()));
    return lastWholeSecond_;
}

std::int64_t Keyer::passesToNanoseconds(std::int64_t passes) const
{
    // With no measured Rate every count waits nothing, as a count of 0 does.
    if (passes <= 0 || state_.Rate <= 0)
        return 0;
    // Wide enough for any 64-bit count times 5 000 000; a time beyond the clock's range
    // is held at its end rather than wrapped into the past.
    const __int128 nanoseconds = static_cast<__int128>(passes) * NanosecondsPerRateCount / state_.Rate;
    return nanoseconds > Latest ? Latest : static_cast<std::int64_t>(nanoseconds);
}

void Keyer::CountDown()
{
    executor_.waitOutPending();
    state_.DelayCounter = 0;
}

void Keyer::CalibrateRate()
{
    state_.Rate = 0;
    const float noted = readWholeSecond();
    state_.MinuteStamp = QString::number(noted);
    float secondStart;
    do {
        secondStart = readWholeSecond();
    } while (secondStart == noted);
    state_.MinuteStamp = QString::number(secondStart);
    // A fall from the last second of the day to 0 is a change like any other.
    do {
        ++state_.Rate;
    } while (readWholeSecond() == secondStart);
    state_.Rate /= 200;
    controls_.Label8->setText(QStringLiteral("Rate = ") + QString::number(state_.Rate));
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

void Keyer::keyLine(int level, bool holdFromWrite)
{
    step_.push_back(KeyAction{static_cast<std::int16_t>(state_.PortData), static_cast<std::int16_t>(level),
                              passesToNanoseconds(state_.DelayCounter), holdFromWrite, false});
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

void Keyer::SendCharacter()
{
    const QString code = state_.CodeTable.at(static_cast<std::size_t>(state_.CharCode));
    for (state_.ElementPos = 1; state_.ElementPos <= code.size(); ++state_.ElementPos) {
        const QChar digit = code.at(state_.ElementPos - 1);
        // Only 0 (dit) and 1 (dah) are elements; any other character keys nothing.
        if (digit != QLatin1Char('0') && digit != QLatin1Char('1'))
            continue;
        state_.SpeedSetting = digit.digitValue();
        state_.DelayCounter = state_.ElementLength[static_cast<std::size_t>(state_.SpeedSetting)];
        // The mark runs from when the key is down, so a late key-down still keys it whole.
        keyLine(1, true);
        state_.DelayCounter = state_.ElementGap;
        keyLine(0);
    }
    state_.DelayCounter = state_.LetterGap;
    keyLine(0);
    handOverUnlessGathering();
    CountCharacter();
}

void Keyer::CountCharacter()
{
    state_.MinuteWords += 0.2;
}

void Keyer::SendWordGap()
{
    state_.DelayCounter = state_.WordGap;
    keyLine(0);
    handOverUnlessGathering();
    controls_.Label14->hide();
}

void Keyer::keyStraight(int level)
{
    executor_.hand(
        {KeyAction{static_cast<std::int16_t>(state_.PortData), static_cast<std::int16_t>(level), 0, true, true}});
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
    state_.MinuteStamp = clock_.timeOfDay();
    files_.closeAll();
    controls_.Label2[0]->setText(state_.MinuteStamp);
    controls_.Label2[1]->setText(QStringLiteral("0"));
    controls_.Label2[2]->setText(state_.MinuteStamp);
    controls_.Label2[3]->setText(QStringLiteral("0"));
    controls_.Label7->show();
    state_.MinuteWords = 0;
    state_.TotalWords = 0;
    DimButtons(state_, controls_);
    state_.MinuteStamp = minuteDigits(state_.MinuteStamp);
}

bool Keyer::MinuteTest()
{
    if (minuteDigits(clock_.timeOfDay()) == state_.MinuteStamp)
        return false;
    UpdateWordRate();
    return true;
}

void Keyer::UpdateWordRate()
{
    state_.TotalWords += state_.MinuteWords;
    controls_.Label2[1]->setText(QString::number(std::llround(state_.MinuteWords)));
    const QString now = clock_.timeOfDay();
    controls_.Label2[2]->setText(now);
    // Sums of fifths are inexact in binary; a total meant as 10 must not show as 9.
    controls_.Label2[3]->setText(QString::number(static_cast<long long>(std::floor(state_.TotalWords + 1e-9))));
    state_.MinuteWords = 0;
    state_.MinuteStamp = minuteDigits(now);
}

#include "core/Keyer.h"

#include "core/KeyerEvents.h"
#include "core/KeyingExecutor.h"
#include "core/RecordParts.h"
#include "platform/port/common/PortIo.h"
#include "platform/system/Clock.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr std::int64_t NanosecondsPerRateCount = 5'000'000; // Rate counts stand for 1/200 s
constexpr std::int64_t Latest = std::numeric_limits<std::int64_t>::max();
// The widest count is a word gap: 4 units of slider x Rate counts. At the bounds (a Rate of
// either sign) it and its time in ns are far inside 64 bits (1.6e11 counts, 8e17 ns against
// 9.2e18).
constexpr int WidestGapFactor = 4;
static_assert(Keyer::MaxSpeedSetting * Keyer::MaxRate * WidestGapFactor
                  <= Latest / NanosecondsPerRateCount,
              "every count at the bounds, and its time in ns, fits in 64 bits");

// a x b, or nothing when the product does not fit.
std::optional<std::int64_t> checkedProduct(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

} // namespace

Keyer::Keyer(KeyerParts parts, KeyingExecutor& executor, Clock& clock, KeyerEvents& events)
    : units_(parts.units), codes_(parts.codes), registers_(parts.registers), executor_(executor), clock_(clock),
      events_(events)
{
}

void Keyer::setSpeed(int speedSetting)
{
    units_.SpeedSetting = speedSetting;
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

std::int64_t Keyer::countToNanoseconds(std::int64_t count) const
{
    // With no measured Rate every count waits nothing, as a count of 0 does.
    if (count <= 0 || units_.Rate <= 0)
        return 0;
    // Wide enough for any 64-bit count times 5 000 000; a time beyond the clock's range
    // is held at its end rather than wrapped into the past.
    const __int128 nanoseconds = static_cast<__int128>(count) * NanosecondsPerRateCount / units_.Rate;
    return nanoseconds > Latest ? Latest : static_cast<std::int64_t>(nanoseconds);
}

void Keyer::measureRate()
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
    return countToNanoseconds(units_.DelayCounter);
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
        SendCharacter(item);
        break;
    case KeyedItem::Kind::TextCharacter:
        units_.CharCode = item.charCode;
        // A character of text without a code is a blank.
        if (codes_.CodeTable.at(static_cast<std::size_t>(units_.CharCode)).isEmpty())
            SendWordGap(item.timing);
        else
            SendCharacter(item);
        break;
    case KeyedItem::Kind::WordSpace:
        SendWordGap(item.timing);
        break;
    case KeyedItem::Kind::Silence:
        keyLine(item.timing && item.timing->ptt ? PttBit : 0, item.silence);
        handOverUnlessGathering();
        break;
    }
}

void Keyer::SendCharacter(const KeyedItem& item)
{
    const std::optional<LineTiming>& timing = item.timing;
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
    events_.characterSent(item);
}

void Keyer::SendWordGap(const std::optional<LineTiming>& timing)
{
    keyLine(timing && timing->ptt ? PttBit : 0, lengthOf(Stretch::WordGap, timing));
    handOverUnlessGathering();
    events_.wordGapSent();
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

#include "network/LoggerTiming.h"

#include <algorithm>

LoggerTiming LoggerTiming::atWpm(int wpm, int weighting)
{
    return LoggerTiming{NanosecondsPerWpmUnit / std::max(wpm, 1), weighting};
}

std::int64_t LoggerTiming::growth() const
{
    // 2 x (0.6 x weighting) % of a unit, in whole ns.
    return unit * 12 * weighting / 1000;
}

std::int64_t LoggerTiming::elementGap() const
{
    return std::max<std::int64_t>(0, unit - growth() * 28 / 22);
}

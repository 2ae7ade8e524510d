#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// The active levels of the key line and the input line, a case of the GPIO tables.
struct GpioLevels {
    bool keyActiveLow;
    bool inputActiveLow;
};

inline void PrintTo(const GpioLevels& levels, std::ostream* os)
{
    *os << "key active " << (levels.keyActiveLow ? "low" : "high") << ", input active "
        << (levels.inputActiveLow ? "low" : "high");
}

// The case's name in a table: KeyActiveLow_InputActiveHigh and the like.
inline std::string gpioLevelsName(const ::testing::TestParamInfo<GpioLevels>& info)
{
    return std::string(info.param.keyActiveLow ? "KeyActiveLow" : "KeyActiveHigh") +
           (info.param.inputActiveLow ? "_InputActiveLow" : "_InputActiveHigh");
}

#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// A text a table tries, with the name its case goes by.
struct NamedText {
    const char* name;
    const char* text;
};

inline void PrintTo(const NamedText& named, std::ostream* os)
{
    *os << '"' << named.text << '"';
}

inline std::string nameOfText(const ::testing::TestParamInfo<NamedText>& info)
{
    return info.param.name;
}

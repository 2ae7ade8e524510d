#pragma once

#include "KeyedMorse.h"
#include "TestSystem.h"

#include <QScrollBar>
#include <gtest/gtest.h>

// A system with a small code table and a unit of 2 delay-loop passes, so that what the
// sources key can be read back from the port's record as dots and dashes.
class SourcesFixture : public ::testing::Test {
protected:
    static constexpr long long UnitPasses = 2;

    SourcesFixture()
    {
        t.state().Rate = 1;
        t.controls().HScroll1->setValue(static_cast<int>(UnitPasses));
        for (auto [character, code] : {std::pair{'A', "01"}, {'B', "1000"}, {'C', "1010"}, {'P', "0110"},
                                       {'R', "010"}, {'I', "00"}, {'S', "000"}})
            t.state().CodeTable[static_cast<std::size_t>(character)] = QString::fromLatin1(code);
        firstWrite = t.port.writes().size();
    }

    // What was keyed since the fixture was set up.
    std::string keyed() const { return keyedMorse(t.port.writes(), UnitPasses, firstWrite); }

    TestSystem t;
    std::size_t firstWrite = 0;
};

#pragma once

#include "CoreRig.h"
#include "KeyedMorse.h"
#include "errors/ErrorReporter.h"
#include "sources/ListedCodesSource.h"
#include "sources/ParisSource.h"
#include "sources/SourceWiring.h"
#include "sources/TextFileSource.h"
#include "sources/TimerDispatch.h"
#include "windows/ErrorWindow.h"

#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

// The timed sources and the timer's tick on the core rig, built as the program builds them,
// with a small code table and a unit of 10 ms, so that what the sources key
// can be read back from the port's record as dots and dashes.
class SourcesFixture : public ::testing::Test {
protected:
    // Slider 2 at Rate 1: a unit of 2 counts, each 5 ms long.
    static constexpr int Slider = 2;
    static constexpr std::int64_t UnitNanoseconds = Slider * 5'000'000;

    SourcesFixture()
    {
        rig.state.Rate = 1;
        rig.controls.HScroll1->setValue(Slider);
        // Nothing is wired: the keyer takes the new speed as the slider's change handler would.
        rig.timing.HScroll1_Change();
        for (auto [character, code] : {std::pair{'A', "01"}, {'B', "1000"}, {'C', "1010"}, {'P', "0110"},
                                       {'R', "010"}, {'I', "00"}, {'S', "000"}})
            rig.state.CodeTable[static_cast<std::size_t>(character)] = QString::fromLatin1(code);
        firstWrite = rig.port.writes().size();
    }

    // What was keyed since the fixture was set up.
    std::string keyed() const { return keyedMorse(rig.port.writes(), UnitNanoseconds, firstWrite); }
    // One tick of the timer.
    void tick() { timerDispatch.Timer1_Timer(); }

    CoreRig rig;
    ErrorWindow errorWindow;
    ErrorReporter errorReporter{rig.errorNote, rig.state, errorWindow.controls(), rig.controls, rig.desktop};
    TimerDispatch timerDispatch{rig.state, *rig.controls.Timer1, rig.keyer, errorReporter};
    SourceWiring wiring{rig.controls, rig.keyer, rig.sendingView, rig.guard, timerDispatch, rig.state};
    TextFileSource textFile{wiring, rig.state, rig.state, rig.activityFiles, rig.files, rig.desktop, rig.stopHandler};
    ParisSource paris{wiring, rig.state, rig.stopHandler};
    // Stands in for the text file selection window, which the sources only hide.
    QWidget selectionWindow;
    // Showing the binary listing is the listing buttons' part, which the sources do not hold.
    ListedCodesSource listed{wiring, rig.state, rig.state, rig.desktop, rig.stopHandler, selectionWindow, [] {}};
    std::size_t firstWrite = 0;
};

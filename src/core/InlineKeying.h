#pragma once

#include "core/KeyingExecutor.h"
#include "core/KeyingLine.h"

class Clock;
class PortIo;

// Keys each step at once on the caller's thread, sleeping through the clock to each deadline; a
// failure of the port is raised to the caller. Nothing is ever left being keyed.
class InlineKeying : public KeyingExecutor {
public:
    InlineKeying(PortIo& port, Clock& clock) : clock_(clock), line_(port, clock) {}

    void hand(KeyingStep step) override;
    bool readyForNextStep() override { return true; }
    bool keying() override { return false; }
    bool keyUpAfterCurrentStep(std::int16_t) override { return false; }
    bool keyUpAtOnce(std::int16_t) override { return false; }
    void abort() override {}
    void waitOutPending() override;
    std::int64_t silenceEnds() override { return line_.due(); }

private:
    Clock& clock_;
    KeyingLine line_;
};

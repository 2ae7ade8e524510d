#pragma once

#include "platform/port/common/PortIo.h"
#include "platform/runtime/RunTimeError.h"

// A port that could not be set up: every call raises the error that stopped it.
class FailingPort : public PortIo {
public:
    explicit FailingPort(RunTimeError error);

    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    // No write ever took effect, so no key line is down.
    void keyUpEverywhere() override {}

private:
    RunTimeError error_;
};

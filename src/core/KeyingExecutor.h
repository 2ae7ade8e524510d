#pragma once

#include "core/KeyAction.h"

#include <cstdint>

// Keys the steps the window's thread hands over, each action at its deadline, in the order
// handed. The keying thread does it in the program; tests key each step at once on the caller.
class KeyingExecutor {
public:
    virtual ~KeyingExecutor() = default;

    // Keys the step after every step handed before it.
    virtual void hand(KeyingStep step) = 0;
    // True when no step waits beyond the one being keyed, so that the next may be handed.
    virtual bool readyForNextStep() = 0;
    // True while a step handed over is still to be keyed, or a Stop's key-up to be made.
    virtual bool keying() = 0;
    // Stop: the steps not begun are dropped, the one being keyed ends and then the line goes up
    // on every port (from the data register at the address). False when nothing was being keyed:
    // the caller puts the line up.
    virtual bool keyUpAfterCurrentStep(std::int16_t address) = 0;
    // A logger's abort: everything not yet written is dropped, the rest of the step being keyed
    // too, and the line goes up on every port as soon as the keying can act (within a short
    // wait, even in the middle of a mark). False when nothing was being keyed.
    virtual bool keyUpAtOnce(std::int16_t address) = 0;
    // Quit: nothing more is keyed from now on; the caller puts the line up.
    virtual void abort() = 0;
    // Returns once every step handed over has been keyed and the silence after it has passed.
    virtual void waitOutPending() = 0;
    // When the silence after the last write made or handed over ends, on the monotonic clock.
    virtual std::int64_t silenceEnds() = 0;
};

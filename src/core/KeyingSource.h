#pragma once

// A running mode that keys: the timer's tick asks it for its next character or word space,
// which it hands to the keyer, once the keyer is ready for another step.
class KeyingSource {
public:
    virtual ~KeyingSource() = default;

    // One tick: hands the keyer what comes next, if anything has come.
    virtual void keyNext() = 0;
    // A step failed and was reported: the source ends as its mode should.
    virtual void keyingFailed() = 0;
};

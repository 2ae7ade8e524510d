#pragma once

#include <cstdint>
#include <functional>

// The key line and the PTT line of a backend that has one of each (serial, GPIO), driven from
// the values written: the key follows D0 at every write, as it would without PTT; PTT follows
// D1 only when D1 changes, and not at all where the backend has no PTT line. PTT goes on before
// the key changes and off after it, so keying never starts before PTT nor outlasts it.
class KeyAndPttLines {
public:
    // Puts a line on (the key down, PTT on) or off; raises RunTimeError when it cannot.
    using LineSetter = std::function<void(bool on)>;

    // Both lines start off; setPtt goes unused without a PTT line.
    KeyAndPttLines(bool hasPtt, LineSetter setKey, LineSetter setPtt);

    // A key failure still lets PTT go off where the value asks it to, then is raised.
    void write(std::int16_t value);
    // Writes 0 when the key is down or PTT on.
    void release();

private:
    void switchPtt(bool on);

    bool hasPtt_;
    LineSetter setKey_;
    LineSetter setPtt_;
    bool keyDown_ = false;
    bool pttOn_ = false;
};

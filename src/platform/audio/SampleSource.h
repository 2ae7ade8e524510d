#pragma once

#include <cstdint>
#include <vector>

// Where a block of captured samples lies: the index of its first sample since the capture
// began, and the monotonic time (CLOCK_MONOTONIC, nanoseconds) at which that sample was taken.
struct SampleTime {
    std::int64_t index;
    std::int64_t nanoseconds;
};

// Mono audio as it is captured, in order and each sample once: a sound card, or a file played
// in real time. Reads happen on one thread; stop may come from any other.
class SampleSource {
public:
    virtual ~SampleSource() = default;

    virtual int sampleRate() const = 0;
    // Waits for the next samples and puts them, scaled to -1..1, in block (emptied first; at most
    // a few tens of milliseconds at a time); gives where they lie. After stop, or once a
    // waiting read has been stopped, gives an empty block at once. A failure of the device
    // raises RunTimeError.
    virtual SampleTime read(std::vector<float>& block) = 0;
    // Makes a waiting read, and every later one, return at once with an empty block.
    virtual void stop() = 0;
};

#pragma once

#include "tone/ToneFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

// The tone detector's frames of evidence as the audio is heard, for as long as the object lives:
// what a reader that decides the keying itself takes in place of the input line's changes.
class ToneFrameWatch {
public:
    virtual ~ToneFrameWatch() = default;
    // Appends the frames analysed since the last call, in order, waiting for some until the audio
    // has been analysed up to the deadline on the monotonic clock; none when none came by then.
    // Gives the audio's sample rate (known once a frame has come). A failure of the audio raises
    // RunTimeError.
    virtual int nextFrames(std::int64_t deadline, std::vector<ToneFrame>& frames) = 0;
};

// Where such a watch comes from: the audio input.
class ToneFrameSource {
public:
    // The frames from now on, until the watch is destroyed; starts listening. A failure to open
    // the audio is raised here or by the watch.
    virtual std::unique_ptr<ToneFrameWatch> watchFrames() = 0;

protected:
    ~ToneFrameSource() = default;
};

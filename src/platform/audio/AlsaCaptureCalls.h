#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The format asked of a capture device.
struct CaptureFormat {
    int channels;
    int sampleRate;
    int periodFrames; // at the rate asked
};

// The ALSA calls the audio capture makes on one capture PCM, one each. Each returns 0, or a count,
// or a negative error code (-errno, or one of ALSA's own).
class AlsaCaptureCalls {
public:
    virtual ~AlsaCaptureCalls() = default;

    // Opens without blocking, so that reads give -EAGAIN rather than wait.
    virtual int open(const QByteArray& device) = 0;
    // Interleaved signed 16-bit samples of the host's byte order; asks for the format given and
    // puts in it the channels and the rate nearest it that the device takes. The period is a wish.
    virtual int setFormat(CaptureFormat& format) = 0;
    // Takes at most frames frames of the samples captured and not yet read; starts capturing
    // when it has not started. Gives the number taken.
    virtual long readFrames(std::int16_t* interleaved, long frames) = 0;
    // The frames captured and not yet read, as near the converter as the device knows, and the
    // monotonic time (ns) at which that held.
    virtual int framesWaiting(long& frames, std::int64_t& nanoseconds) = 0;
    // Waits until samples are there to read, the device fails, or interrupt is called.
    virtual int waitForFrames() = 0;
    // From any thread: makes a waiting waitForFrames, and every later one, return at once.
    virtual void interrupt() = 0;
    // Brings the device back after an overrun or a suspend; an error it cannot recover is given back.
    virtual int recover(int error) = 0;
    virtual void close() = 0;
    virtual QString describe(int error) const = 0;
};

#pragma once

#include "platform/audio/AudioSink.h"
#include "platform/runtime/LineSink.h"
#include "platform/audio/ToneGenerator.h"

#include <atomic>
#include <memory>
#include <thread>

// Sounds a tone while the key is down. A thread of its own keeps the sink fed period by
// period, silence included, so keying never waits for audio and a change of key is heard
// after at most one period plus the sink's buffer, every time alike.
class Sidetone {
public:
    // Starts the thread. If the sink fails, the tone falls silent for good and the reason is
    // said on the sink, from the tone's thread.
    Sidetone(std::unique_ptr<AudioSink> sink, double hz, LineSink sayOnStandardError);
    ~Sidetone();
    Sidetone(const Sidetone&) = delete;
    Sidetone& operator=(const Sidetone&) = delete;

    // Cheap enough for the keying path: the thread picks the state up at its next period.
    void follow(bool keyDown) { keyDown_.store(keyDown, std::memory_order_relaxed); }
    // A new pitch in Hz from the next period on; 0 silences the tone until a pitch is given again.
    void setPitch(double hz) { pitch_.store(hz, std::memory_order_relaxed); }
    // Back to the pitch the tone started with.
    void restorePitch() { setPitch(startingPitch_); }

private:
    void run();

    std::unique_ptr<AudioSink> sink_;
    ToneGenerator tone_;
    LineSink say_;
    const double startingPitch_;
    std::atomic<double> pitch_;
    std::atomic<bool> keyDown_{false};
    std::atomic<bool> running_{true};
    std::thread thread_; // last, so that it starts once everything it uses is ready
};

#pragma once

#include "platform/audio/SampleSource.h"
#include "platform/port/common/InputEdges.h"
#include "platform/runtime/PriorityInheritingCondition.h"
#include "platform/runtime/PriorityInheritingMutex.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/runtime/TimingPriority.h"
#include "tone/ToneDetector.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// Listens to audio on a thread of its own: the tone detector's changes, stamped on the monotonic
// clock from their sample index and the capture's time, for whoever watches; its spectra for the
// waterfall. The audio is opened when listening starts, and again after a failure.
class AudioListener {
public:
    // Opens the audio; raises RunTimeError, naming the device or file, when it cannot.
    using SourceOpener = std::function<std::unique_ptr<SampleSource>()>;
    // Called on the listening thread with each spectrum.
    using SpectrumSink = std::function<void(const ToneSpectrum&)>;
    // How long a watch waits past its deadline for the audio to be analysed up to it, before it
    // takes the capture to have stalled.
    static constexpr std::int64_t StallNanoseconds = 250'000'000;

    AudioListener(SourceOpener open, std::optional<double> pitchHz, TimingPriority& threadPriority);
    ~AudioListener();
    AudioListener(const AudioListener&) = delete;
    AudioListener& operator=(const AudioListener&) = delete;

    // Starts listening unless it already is; raises the opening's RunTimeError.
    void listen();
    // Listens at this pitch from now on (a click on the waterfall).
    void setPitch(double hz);
    // Once this returns, the sink given before is no longer called.
    void onSpectrum(SpectrumSink sink);
    // Whether the tone is heard now, as far as decided.
    bool toneHeard();
    // The changes from now on, until the watch is destroyed; starts listening first.
    std::unique_ptr<InputEdges> watch();

private:
    class Watch;
    void run(std::unique_ptr<SampleSource> source);
    void hear(const SampleTime& time, const std::vector<float>& block, ToneDetector& detector, int sampleRate);
    void stopThread();

    SourceOpener open_;
    TimingPriority& threadPriority_;
    // Shared by the listening thread, at timing priority, and the reader's: it inherits priority.
    PriorityInheritingMutex mutex_;
    PriorityInheritingCondition heard_;
    std::optional<double> pitchHz_;
    std::optional<double> newPitchHz_;
    // Held while the sink is called, so that it can be replaced safely.
    PriorityInheritingMutex sinkMutex_;
    SpectrumSink spectrumSink_;
    // What the watch of the moment has still to take; the monotonic time up to which the audio
    // has been decided; the level then.
    Watch* watch_ = nullptr;
    std::int64_t decidedUntil_ = 0;
    bool toneHeard_ = false;
    std::optional<RunTimeError> failure_;
    bool running_ = false;
    SampleSource* source_ = nullptr;
    std::thread thread_;
};

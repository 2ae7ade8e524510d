#pragma once

#include "platform/audio/SampleSource.h"
#include "platform/port/common/InputEdges.h"
#include "platform/runtime/PriorityInheritingCondition.h"
#include "platform/runtime/PriorityInheritingMutex.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/runtime/TimingPriority.h"
#include "tone/ToneDetector.h"
#include "tone/ToneFrameWatch.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// Listens to audio on a thread of its own: the tone detector's changes, stamped on the monotonic
// clock from their sample index and the capture's time, for whoever watches; its spectra for the
// waterfall. The audio is opened on that thread when listening starts, and again after a failure,
// so that a file or device slow to open never holds up the caller. While a reader watches the
// frames, the detector's evidence for the keying goes to it as well.
class AudioListener : public ToneFrameSource {
public:
    // Opens the audio, on the listening thread; raises RunTimeError, naming the device or file,
    // when it cannot.
    using SourceOpener = std::function<std::unique_ptr<SampleSource>()>;
    // Called on the listening thread with each spectrum.
    using SpectrumSink = std::function<void(const ToneSpectrum&)>;
    // How long a watch waits past its deadline for the audio to be analysed up to it, before it
    // takes the capture to have stalled.
    static constexpr std::int64_t StallNanoseconds = 250'000'000;
    // How long starting to listen waits for the audio to be opened, so that what cannot be
    // opened (a missing file, one that is not WAV, a FIFO) is raised at once; an opening that
    // takes longer goes on, and its failure reaches the watch.
    static constexpr std::int64_t OpeningWaitNanoseconds = 250'000'000;
    // The most frames a watch holds for its reader: half a minute of audio and more; a reader
    // that falls further behind loses the oldest.
    static constexpr std::size_t HeldFrames = 8192;

    AudioListener(SourceOpener open, std::optional<double> pitchHz, TimingPriority& threadPriority);
    ~AudioListener();
    AudioListener(const AudioListener&) = delete;
    AudioListener& operator=(const AudioListener&) = delete;

    // Starts listening unless it already is; raises the opening's RunTimeError when it fails
    // within OpeningWaitNanoseconds.
    void listen();
    // Listens at this pitch from now on (a click on the waterfall).
    void setPitch(double hz);
    // Once this returns, the sink given before is no longer called.
    void onSpectrum(SpectrumSink sink);
    // Whether the tone is heard now, as far as decided.
    bool toneHeard();
    // The changes from now on, until the watch is destroyed; starts listening. A failure to open
    // or read the audio is raised here or by the watch.
    std::unique_ptr<InputEdges> watch();
    std::unique_ptr<ToneFrameWatch> watchFrames() override;

private:
    class Watch;
    class FrameWatch;
    // Waits, under the lock given, until ready or the audio has been decided up to the deadline
    // (or has stalled past it).
    template <typename Ready>
    void awaitDecided(std::unique_lock<PriorityInheritingMutex>& lock, std::int64_t deadline, Ready ready);
    void run();
    // Opens the audio; gives it, or nothing when it failed or listening is being stopped.
    std::unique_ptr<SampleSource> open();
    // The listening thread's last word: it no longer reads, and its failure goes to the watch.
    void finish(const std::optional<RunTimeError>& failure);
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
    // The frame watch of the moment; frames are made only while there is one.
    FrameWatch* frameWatch_ = nullptr;
    std::int64_t decidedUntil_ = 0;
    bool toneHeard_ = false;
    bool running_ = false;
    // From the start of listening until the audio is open or has failed to open; its failure.
    bool opening_ = false;
    std::optional<RunTimeError> openingFailure_;
    // Set as the listener is destroyed: audio opened after it is not read.
    bool stopping_ = false;
    SampleSource* source_ = nullptr;
    std::thread thread_;
};

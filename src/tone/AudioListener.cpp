/*
 * Runs the tone detector on a thread of its own and shares its results with readers under mutex_.
 * run opens the source, then hands each block to hear, which records changes, frames and the
 * decided time and wakes readers through heard_. One Watch and one FrameWatch are registered at a
 * time, wait in awaitDecided, and receive failures from finish. The destructor's stopThread stops
 * the source and joins.
 */
#include "tone/AudioListener.h"

#include "platform/audio/SampleTiming.h"
#include "platform/runtime/SteadyClock.h"

#include <utility>

// The changes heard while it lives, taken in order by the reader.
class AudioListener::Watch : public InputEdges {
public:
    explicit Watch(AudioListener& listener) : listener_(listener)
    {
        // Reading the level and registering under one lock means every change after startLevel is
        // pushed to this watch. A newer watch replaces this one in watch_.
        const std::lock_guard<PriorityInheritingMutex> lock(listener_.mutex_);
        startLevel_ = listener_.toneHeard_;
        listener_.watch_ = this;
    }
    ~Watch() override
    {
        const std::lock_guard<PriorityInheritingMutex> lock(listener_.mutex_);
        if (listener_.watch_ == this)
            listener_.watch_ = nullptr;
    }

    bool startLevel() const override { return startLevel_; }

    // Waits until the audio has been analysed up to the deadline, not merely until the clock
    // reaches it: the detector learns of a change a filter's length after it happened.
    std::optional<InputEdge> nextEdge(std::int64_t deadline) override
    {
        std::unique_lock<PriorityInheritingMutex> lock(listener_.mutex_);
        // Queued edges are given before a failure is thrown. The failure is never cleared, so
        // every call after the edges run out throws it.
        listener_.awaitDecided(lock, deadline, [this] { return !edges.empty() || failure; });
        if (!edges.empty()) {
            const InputEdge edge = edges.front();
            edges.pop_front();
            return edge;
        }
        if (failure)
            throw *failure;
        return std::nullopt;
    }

    std::deque<InputEdge> edges;
    std::optional<RunTimeError> failure;

private:
    AudioListener& listener_;
    bool startLevel_ = false;
};

// The frames of evidence made while it lives, taken in batches by the reader.
class AudioListener::FrameWatch : public ToneFrameWatch {
public:
    explicit FrameWatch(AudioListener& listener) : listener_(listener)
    {
        const std::lock_guard<PriorityInheritingMutex> lock(listener_.mutex_);
        listener_.frameWatch_ = this;
    }
    ~FrameWatch() override
    {
        const std::lock_guard<PriorityInheritingMutex> lock(listener_.mutex_);
        if (listener_.frameWatch_ == this)
            listener_.frameWatch_ = nullptr;
    }

    int nextFrames(std::int64_t deadline, std::vector<ToneFrame>& taken) override
    {
        std::unique_lock<PriorityInheritingMutex> lock(listener_.mutex_);
        listener_.awaitDecided(lock, deadline, [this] { return !frames.empty() || failure; });
        // Frames already held are handed over even after a failure. The sample rate stays 0 until
        // a block has been heard while this watch was registered.
        if (frames.empty() && failure)
            throw *failure;
        taken.insert(taken.end(), frames.begin(), frames.end());
        frames.clear();
        return sampleRate;
    }

    // Held by the listening thread, taken by the reader's, under the listener's lock.
    std::deque<ToneFrame> frames;
    int sampleRate = 0;
    std::optional<RunTimeError> failure;

private:
    AudioListener& listener_;
};

template <typename Ready>
void AudioListener::awaitDecided(std::unique_lock<PriorityInheritingMutex>& lock, std::int64_t deadline, Ready ready)
{
    // For a deadline T the wait ends by T plus StallNanoseconds at the latest, so a stalled
    // capture gives the reader nothing rather than holding it.
    heard_.waitUntil(lock, deadline + StallNanoseconds,
                     [this, deadline, &ready] { return ready() || decidedUntil_ >= deadline; });
}

AudioListener::AudioListener(SourceOpener open, std::optional<double> pitchHz, TimingPriority& threadPriority)
    : open_(std::move(open)), threadPriority_(threadPriority), pitchHz_(pitchHz)
{
}

AudioListener::~AudioListener()
{
    stopThread();
}

void AudioListener::listen()
{
    {
        const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
        if (running_)
            return;
    }
    // A thread that ended on a failure is done; the audio is opened afresh.
    if (thread_.joinable())
        thread_.join();
    std::unique_lock<PriorityInheritingMutex> lock(mutex_);
    running_ = true;
    opening_ = true;
    openingFailure_.reset();
    // The thread starts under the lock, so its report cannot come before the wait below is in
    // place; the opener itself runs outside the lock.
    thread_ = std::thread(&AudioListener::run, this);
    heard_.waitUntil(lock, steadyNanoseconds() + OpeningWaitNanoseconds, [this] { return !opening_; });
    // An opening still under way after OpeningWaitNanoseconds raises nothing here; its failure
    // later reaches the watches through finish.
    if (openingFailure_)
        throw *openingFailure_;
}

void AudioListener::setPitch(double hz)
{
    const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
    pitchHz_ = hz;
    // pitchHz_ is what a restarted thread builds its detector with; newPitchHz_ is taken once by
    // the running thread in hear.
    newPitchHz_ = hz;
}

void AudioListener::onSpectrum(SpectrumSink sink)
{
    const std::lock_guard<PriorityInheritingMutex> lock(sinkMutex_);
    spectrumSink_ = std::move(sink);
}

bool AudioListener::toneHeard()
{
    const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
    return toneHeard_;
}

std::unique_ptr<InputEdges> AudioListener::watch()
{
    // Watching before listening starts: a file heard from its start loses no change the thread
    // finds before this call returns, and a failure to open that comes late reaches it.
    auto watch = std::make_unique<Watch>(*this);
    listen();
    return watch;
}

std::unique_ptr<ToneFrameWatch> AudioListener::watchFrames()
{
    auto watch = std::make_unique<FrameWatch>(*this);
    listen();
    return watch;
}

std::unique_ptr<SampleSource> AudioListener::open()
{
    std::unique_ptr<SampleSource> source;
    std::optional<RunTimeError> failure;
    try {
        // Called outside the lock, so a slow opening holds up no caller of toneHeard, setPitch or
        // the watches.
        source = open_();
    } catch (const RunTimeError& error) {
        failure = error;
    }
    bool reading = false;
    {
        const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
        opening_ = false;
        openingFailure_ = failure;
        // A source opened after stopThread set stopping_ is never put in source_, so it is dropped
        // here and the thread ends without reading.
        reading = source && !stopping_;
        if (reading)
            source_ = source.get();
    }
    if (!reading) {
        finish(failure);
        return nullptr;
    }
    heard_.notify_all();
    return source;
}

void AudioListener::run()
{
    const std::unique_ptr<SampleSource> source = open();
    if (!source)
        return;
    // Raised once the audio is open: RealtimeKit may take a second, and the opening's failure is
    // awaited meanwhile.
    threadPriority_.raiseCallingThread();
    const int sampleRate = source->sampleRate();
    std::optional<double> pitchHz;
    {
        const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
        pitchHz = pitchHz_;
        newPitchHz_.reset();
    }
    ToneDetector detector({sampleRate, pitchHz});
    std::vector<float> block;
    std::optional<RunTimeError> failure;
    try {
        for (;;) {
            const SampleTime time = source->read(block);
            // Only a stopped source gives nothing.
            if (block.empty())
                break;
            hear(time, block, detector, sampleRate);
        }
    } catch (const RunTimeError& error) {
        failure = error;
    }
    finish(failure);
}

void AudioListener::finish(const std::optional<RunTimeError>& failure)
{
    {
        const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
        // Cleared before run's source is destroyed, so stopThread never stops a source that is
        // gone. Setting running_ false lets the next listen start a fresh thread.
        source_ = nullptr;
        running_ = false;
        if (failure && watch_)
            watch_->failure = failure;
        if (failure && frameWatch_)
            frameWatch_->failure = failure;
    }
    heard_.notify_all();
}

void AudioListener::hear(const SampleTime& time, const std::vector<float>& block, ToneDetector& detector,
                         int sampleRate)
{
    bool framesWatched = false;
    {
        const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
        if (newPitchHz_)
            detector.setPitch(*std::exchange(newPitchHz_, std::nullopt));
        framesWatched = frameWatch_ != nullptr;
    }
    std::vector<ToneEdge> changes;
    std::vector<ToneFrame> frames;
    // Analysed outside the lock so readers are not held up; frames are asked for only while a
    // frame watch exists.
    detector.analyse(block.data(), block.size(), changes, framesWatched ? &frames : nullptr);
    // The sample's time on the monotonic clock, from where the capture says this block lies.
    const auto stamp = [&time, sampleRate](std::int64_t sample) {
        // A sample before time.index is stamped earlier than time.nanoseconds. With time.index
        // 48000 and a change at 47520, the stamp is time.nanoseconds less samplesDuration(480,
        // sampleRate). The two branches keep the count given to samplesDuration non-negative.
        return sample >= time.index ? time.nanoseconds + samplesDuration(sample - time.index, sampleRate)
                                    : time.nanoseconds - samplesDuration(time.index - sample, sampleRate);
    };
    {
        const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
        for (const ToneEdge& change : changes) {
            toneHeard_ = change.mark;
            if (watch_)
                watch_->edges.push_back({stamp(change.sample), change.mark});
        }
        if (frameWatch_) {
            frameWatch_->sampleRate = sampleRate;
            std::deque<ToneFrame>& held = frameWatch_->frames;
            held.insert(held.end(), frames.begin(), frames.end());
            // Beyond HeldFrames (8192), the oldest frames are dropped, so a slow reader loses what
            // it failed to take in time.
            while (held.size() > HeldFrames)
                held.pop_front();
        }
        decidedUntil_ = stamp(detector.decidedUntil());
    }
    heard_.notify_all();
    // The sink is called under sinkMutex_, not mutex_, so a slow sink holds up onSpectrum but no
    // reader.
    const std::lock_guard<PriorityInheritingMutex> lock(sinkMutex_);
    for (const ToneSpectrum& spectrum : detector.takeSpectra())
        if (spectrumSink_)
            spectrumSink_(spectrum);
}

void AudioListener::stopThread()
{
    {
        const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
        // stopping_ also covers an opener still running, which open then drops. Stopping the
        // source ends the blocking read with an empty block.
        stopping_ = true;
        if (source_)
            source_->stop();
    }
    if (thread_.joinable())
        thread_.join();
}

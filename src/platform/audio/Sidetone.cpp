/*
 * Each pass of the tone thread reads pitch and key, fills one period, and blocks in the sink until
 * it is taken. The destructor clears running_ and joins, so the thread ends after at most one more
 * period.
 */
#include "platform/audio/Sidetone.h"

#include <utility>

Sidetone::Sidetone(std::unique_ptr<AudioSink> sink, double hz, LineSink sayOnStandardError)
    : sink_(std::move(sink)),
      tone_(hz, sink_->sampleRate()),
      say_(std::move(sayOnStandardError)),
      startingPitch_(hz),
      pitch_(hz),
      thread_([this] { run(); })
{
}

Sidetone::~Sidetone()
{
    running_.store(false);
    thread_.join();
}

void Sidetone::run()
{
    std::vector<std::int16_t> period(static_cast<std::size_t>(sink_->framesPerPeriod()));
    QString whyNot;
    double playing = startingPitch_;
    while (running_.load()) {
        const double pitch = pitch_.load(std::memory_order_relaxed);
        // A pitch of 0 keeps the old step and forces the key up.
        if (pitch > 0 && pitch != playing)
            tone_.setFrequency(pitch);
        playing = pitch;
        tone_.fill(period, pitch > 0 && keyDown_.load(std::memory_order_relaxed));
        if (!sink_->play(period, whyNot)) {
            say_(QStringLiteral("velkor: the sidetone stopped: ") + whyNot);
            return;
        }
    }
}

#include "platform/audio/Sidetone.h"

#include <utility>

Sidetone::Sidetone(std::unique_ptr<AudioSink> sink, double hz, LineSink sayOnStandardError)
    : sink_(std::move(sink)),
      tone_(hz, sink_->sampleRate()),
      say_(std::move(sayOnStandardError)),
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
    while (running_.load()) {
        tone_.fill(period, keyDown_.load(std::memory_order_relaxed));
        if (!sink_->play(period, whyNot)) {
            say_(QStringLiteral("velkor: the sidetone stopped: ") + whyNot);
            return;
        }
    }
}

/*
 * Feeds the audio's frames from a watch to a sequence decoder, which is built at the first frames'
 * sample rate. The decided characters are handed out one per call. start must come before next.
 * stop drops the watch, the decoder and the queue, and finish first drains what is still pending.
 */
#include "reader/SequenceReading.h"

#include "platform/runtime/RunTimeError.h"
#include "platform/system/Clock.h"
#include "reader/SequenceCodes.h"

#include <limits>

SequenceReading::SequenceReading(ToneFrameSource& source, Clock& clock) : source_(source), clock_(clock) {}

void SequenceReading::start(const CodesPart& codes)
{
    // stop drops the old decoder before the tree it walks is replaced.
    stop();
    tree_.emplace(decodeTableTree(codes));
    watch_ = source_.watchFrames();
}

std::optional<DecodedCharacter> SequenceReading::next(std::int64_t deadline)
{
    // A batch of frames may decide nothing, so it keeps reading until a character comes or the
    // deadline has passed.
    while (given_ == decoded_.size()) {
        decoded_.clear();
        given_ = 0;
        // A reader that has fallen behind a busy input hands back on time all the same.
        if (!readFrames(deadline) || (given_ == decoded_.size() && clock_.monotonicNanoseconds() >= deadline))
            return std::nullopt;
    }
    return decoded_[given_++];
}

bool SequenceReading::readFrames(std::int64_t deadline)
{
    frames_.clear();
    const int sampleRate = watch_->nextFrames(deadline, frames_);
    if (frames_.empty())
        return false;
    if (!decoder_)
        decoder_.emplace(*tree_, sampleRate);
    for (const ToneFrame& frame : frames_)
        decoder_->add(frame, decoded_);
    return true;
}

std::vector<DecodedCharacter> SequenceReading::finish()
{
    // Audio that has failed has nothing more to give; what was decided is still given.
    try {
        if (watch_)
            readFrames(std::numeric_limits<std::int64_t>::min() / 2);
    } catch (const RunTimeError&) {
    }
    if (decoder_)
        decoder_->finish(decoded_);
    // Only the characters from given_ on are pending; those already handed out are not given
    // again.
    std::vector<DecodedCharacter> pending(decoded_.begin() + static_cast<std::ptrdiff_t>(given_), decoded_.end());
    stop();
    return pending;
}

void SequenceReading::stop()
{
    watch_.reset();
    decoder_.reset();
    decoded_.clear();
    given_ = 0;
}

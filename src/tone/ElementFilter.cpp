#include "tone/ElementFilter.h"

#include <cmath>

namespace {

// The oscillator is put back on the unit circle this often, before rounding lets it drift.
constexpr std::size_t NormaliseEvery = 4096;

} // namespace

ElementFilter::ElementFilter(int sampleRate, std::size_t longest)
    : sampleRate_(sampleRate)
    , mixed_(longest + 1)
    , length_(longest)
{
}

void ElementFilter::setPitch(double hz)
{
    turn_ = std::polar(1.0, -2 * M_PI * hz / sampleRate_);
}

void ElementFilter::setLength(std::size_t samples)
{
    const std::size_t size = mixed_.size();
    // The sample lag back from the newest, within the kept ones.
    const auto at = [&](std::size_t lag) { return mixed_[(newest_ + size - lag) % size]; };
    for (; length_ < samples; ++length_)
        sum_ += at(length_);
    for (; length_ > samples; --length_)
        sum_ -= at(length_ - 1);
}

double ElementFilter::add(float sample)
{
    if (++sinceNormalised_ == NormaliseEvery) {
        oscillator_ /= std::abs(oscillator_);
        sinceNormalised_ = 0;
    }
    oscillator_ *= turn_;
    const std::size_t size = mixed_.size();
    newest_ = newest_ + 1 == size ? 0 : newest_ + 1;
    const std::size_t leaving = (newest_ + size - length_) % size;
    mixed_[newest_] = oscillator_ * static_cast<double>(sample);
    sum_ += mixed_[newest_] - mixed_[leaving];
    // Mixing halves a tone's amplitude.
    return 2 * std::sqrt(std::norm(sum_)) / static_cast<double>(length_);
}

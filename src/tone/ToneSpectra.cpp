#include "tone/ToneSpectra.h"

#include "tone/Fft.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double WindowSeconds = 0.085;

// The power of two nearest the window's length in samples.
std::size_t lengthNearest(int sampleRate)
{
    const double wanted = sampleRate * WindowSeconds;
    std::size_t length = 16;
    while (length * 2 <= wanted)
        length *= 2;
    return wanted - static_cast<double>(length) < static_cast<double>(length * 2) - wanted ? length : length * 2;
}

} // namespace

ToneSpectra::ToneSpectra(int sampleRate)
    : window_(lengthNearest(sampleRate))
    , samples_(window_.size())
    , transformed_(window_.size())
    , power_(window_.size() / 2 + 1)
{
    const std::size_t length = window_.size();
    binHz_ = static_cast<double>(sampleRate) / static_cast<double>(length);
    for (std::size_t index = 0; index < length; ++index)
        window_[index] = static_cast<float>(0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(index) / static_cast<double>(length)));
}

double ToneSpectra::perSecond() const
{
    return binHz_ * 2;
}

bool ToneSpectra::add(float sample)
{
    samples_[filled_++] = sample;
    if (filled_ < samples_.size())
        return false;
    transform();
    // The next window begins halfway through this one.
    const std::size_t half = samples_.size() / 2;
    std::copy(samples_.begin() + static_cast<std::ptrdiff_t>(half), samples_.end(), samples_.begin());
    filled_ = half;
    return true;
}

void ToneSpectra::transform()
{
    const std::size_t length = samples_.size();
    for (std::size_t index = 0; index < length; ++index)
        transformed_[index] = samples_[index] * window_[index];
    fft(transformed_);
    // A tone of amplitude A at a bin's centre gives A * length / 4 there through the Hann window.
    const double fullScale = static_cast<double>(length) / 4;
    for (std::size_t bin = 0; bin < power_.size(); ++bin)
        power_[bin] = std::norm(std::complex<double>(transformed_[bin])) / (fullScale * fullScale);
}

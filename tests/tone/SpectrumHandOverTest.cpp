#include "tone/SpectrumHandOver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

ToneSpectrum spectrumAt(double lowHz)
{
    return ToneSpectrum{lowHz, lowHz + 100, {1.0F, 2.0F}, std::nullopt, 0.0F, 0.0F};
}

// Runs the event loop until the spectra shown reach the count, or ten seconds pass.
void showUntil(const std::vector<double>& shown, std::size_t count)
{
    QElapsedTimer waited;
    waited.start();
    while (shown.size() < count && waited.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

// Spectra handed on another thread are shown on the loop's thread, in order.
TEST(SpectrumHandOver, ShowsWhatAnotherThreadHandsOnTheLoopsThreadInOrder)
{
    std::vector<double> shown;
    const std::thread::id loopThread = std::this_thread::get_id();
    bool onLoopThread = true;
    SpectrumHandOver handOver([&](const ToneSpectrum& spectrum) {
        onLoopThread = onLoopThread && std::this_thread::get_id() == loopThread;
        shown.push_back(spectrum.lowHz);
    });
    std::thread listening([&] {
        for (int i = 0; i < 3; ++i)
            handOver.hand(spectrumAt(100.0 * i));
    });
    listening.join();
    showUntil(shown, 3);
    EXPECT_EQ(shown, (std::vector<double>{0, 100, 200}));
    EXPECT_TRUE(onLoopThread);
}

// A loop that falls behind gets the latest spectra and no more than are kept waiting.
TEST(SpectrumHandOver, ALoopBehindGetsTheLatestAndWhatWaitsStaysBounded)
{
    std::vector<double> shown;
    SpectrumHandOver handOver([&](const ToneSpectrum& spectrum) { shown.push_back(spectrum.lowHz); });
    const std::size_t handed = SpectrumHandOver::MostWaiting + 10;
    for (std::size_t i = 0; i < handed; ++i)
        handOver.hand(spectrumAt(static_cast<double>(i)));
    showUntil(shown, SpectrumHandOver::MostWaiting);
    ASSERT_EQ(shown.size(), SpectrumHandOver::MostWaiting);
    EXPECT_EQ(shown.front(), 10.0);
    EXPECT_EQ(shown.back(), static_cast<double>(handed - 1));
}

} // namespace

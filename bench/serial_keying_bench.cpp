// What a serial adapter costs the keying: the key line is toggled on the device given, the
// way the keyer writes it, and the duration of each write (one modem-line ioctl) is printed
// as median, p99 and worst, beside the length of a unit at usual speeds.

#include "platform/port/serial/LinuxSerialDeviceCalls.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/port/serial/SerialPort.h"
#include "platform/port/serial/SerialWiring.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr int Writes = 1000;
constexpr auto PauseBetweenWrites = std::chrono::milliseconds(2); // shorter than any element
constexpr int DataRegister = 888;

// The value at this fraction of the sorted durations, by nearest rank.
double atRank(const std::vector<double>& sorted, double fraction)
{
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

void say(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::printf("serial_keying_bench: no device given, skipped.\n"
                    "Usage: serial_keying_bench DEVICE[,key=dtr|rts]   (e.g. /dev/ttyUSB0)\n");
        return 0;
    }
    QString badOption;
    const std::optional<SerialWiring> wiring = readSerialWiring(QString::fromLocal8Bit(argv[1]), badOption);
    if (!wiring) {
        std::fprintf(stderr, "serial_keying_bench: %s is not understood\n", badOption.toLocal8Bit().constData());
        return 2;
    }

    std::vector<double> milliseconds;
    try {
        SerialPort port(*wiring, std::make_unique<LinuxSerialDeviceCalls>(), say);
        std::printf("Keying %s %d times: disconnect the transmitter or key into a dummy load.\n",
                    argv[1], Writes);
        for (int write = 0; write < Writes; ++write) {
            const auto before = std::chrono::steady_clock::now();
            port.Out32(DataRegister, static_cast<std::int16_t>(write % 2 == 0));
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - before;
            milliseconds.push_back(took.count());
            std::this_thread::sleep_for(PauseBetweenWrites);
        }
    } catch (const RunTimeError& error) {
        std::fprintf(stderr, "serial_keying_bench: run-time error %d, %s\n", error.number(),
                     error.description().toLocal8Bit().constData());
        return 1;
    }

    std::sort(milliseconds.begin(), milliseconds.end());
    const double median = atRank(milliseconds, 0.5);
    const double p99 = atRank(milliseconds, 0.99);
    std::printf("key-line write (ioctl): median %.3f ms, p99 %.3f ms, worst %.3f ms over %d writes\n", median, p99,
                milliseconds.back(), Writes);
    std::printf("%6s %9s %14s\n", "wpm", "unit ms", "p99 of a unit");
    for (const int wordsPerMinute : {15, 25, 40}) {
        const double unit = 1200.0 / wordsPerMinute; // PARIS: 50 units a word
        std::printf("%6d %9.1f %13.2f%%\n", wordsPerMinute, unit, 100 * p99 / unit);
    }
    return 0;
}

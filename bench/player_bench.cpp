// What the virtual unit's player costs: the port chosen as VELKOR_PORT=virtual:play=FILE is
// read as the reader reads it, the status register once a sample, for the seconds given; the
// reads made and the marks among them are printed. Run it under /usr/bin/time -v to see the
// peak memory, which is the same for a line of text, a large file or /dev/zero.

#include "platform/port/PortSelection.h"

#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::int16_t StatusRegister = 889;
constexpr int MarkBit = 64;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [SECONDS]\n", argv[0]);
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5;
    bool refused = false;
    const auto port = selectPort(QStringLiteral("virtual:play=") + QString::fromLocal8Bit(argv[1]), QStringLiteral("/"),
                                 [&refused](const QString& line) {
                                     std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
                                     refused = true;
                                 });
    if (refused)
        return 1;

    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    long long reads = 0;
    long long marks = 0;
    while (std::chrono::steady_clock::now() < end) {
        marks += (port->Inp32(StatusRegister) & MarkBit) != 0 ? 1 : 0;
        ++reads;
    }
    std::printf("%s: %lld reads in %.1f s, %lld of them marks\n", argv[1], reads, seconds, marks);
    return 0;
}

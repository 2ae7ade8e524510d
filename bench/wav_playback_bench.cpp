// What playing a WAV file costs: the file given (as VELKOR_INPUT=audio:file= takes it) is played
// through WavPlayback block by block, as the listening thread plays it, on a clock that jumps to
// each block's time, so that ten minutes of sound take about a second. The blocks and the seconds
// of sound played are printed, then the peak resident memory; run it under /usr/bin/time -v to
// see the same. The peak is that of a short file whatever the file's length.

#include "platform/audio/WavPlayback.h"
#include "platform/runtime/RunTimeError.h"

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.wav\n", argv[0]);
        return 2;
    }
    std::int64_t now = 0;
    long long blocks = 0;
    long long samples = 0;
    try {
        WavPlayback playback(
            openWavFile(argv[1]), [&now] { return now; },
            [&now](std::condition_variable&, std::unique_lock<std::mutex>&, std::int64_t deadline) { now = deadline; });
        std::vector<float> block;
        // The sound's end is not told apart from the silence after it: played until a whole
        // second of silence has gone by.
        long long silent = 0;
        while (silent < playback.sampleRate()) {
            playback.read(block);
            ++blocks;
            samples += static_cast<long long>(block.size());
            bool quiet = true;
            for (const float sample : block)
                quiet = quiet && sample == 0.0f;
            silent = quiet ? silent + static_cast<long long>(block.size()) : 0;
        }
        samples -= silent;
        std::printf("%lld blocks, %.1f s of sound at %d Hz\n", blocks,
                    static_cast<double>(samples) / playback.sampleRate(), playback.sampleRate());
    } catch (const RunTimeError& error) {
        std::fprintf(stderr, "error %d: %s\n", error.number(), error.description().toLocal8Bit().constData());
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld kB\n", usage.ru_maxrss);
    return 0;
}

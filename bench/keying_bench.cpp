// How true the keying is in real time: the keyer, with no window, sends PARIS on the virtual port at slider 12
// and 4, handing each word to the keying thread when it says it is ready, and the stamped key
// changes give the unit and the whole message against nominal (a unit of slider x 5 ms) and each
// element's deviation from its nominal length. The keying thread runs at normal priority, then at
// SCHED_FIFO where the process may have it. When the build found libcw, its keyer sends the same
// words at the same unit (null sound system, key changes stamped by its keying callback) in the
// same run, its generator thread at the same priority, for comparison.
//
//   keying_bench          on the machine as it is
//   keying_bench --load   with one busy process per core, started here and killed at the end

#include "CpuLoad.h"
#include "KeyChange.h"
#include "Measures.h"
#include "core/Keyer.h"
#include "core/KeyerEvents.h"
#include "core/KeyingThread.h"
#include "core/Velkor1.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/runtime/TimingPriority.h"
#include "platform/system/SystemClock.h"
#include "platform/port/virtual/VirtualPort.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#include <vector>

#ifdef VELKOR_WITH_LIBCW
#include <libcw.h>
#include <mutex>
#endif

namespace {

constexpr int DataRegister = 888;
constexpr std::int64_t NanosecondsPerSliderStep = 5'000'000;
// The real-time priority asked for: above the kernel's threaded interrupts' default of 50.
constexpr int FifoPriority = 60;

// Puts the calling thread in the scheduling class, at the priority for SCHED_FIFO; false when refused.
bool scheduleCallingThread(int policy)
{
    sched_param parameters{};
    parameters.sched_priority = policy == SCHED_FIFO ? FifoPriority : 0;
    return pthread_setschedparam(pthread_self(), policy, &parameters) == 0;
}

// The keying thread at normal priority, or at SCHED_FIFO when the process may have it.
class BenchPriority : public TimingPriority {
public:
    explicit BenchPriority(bool realTime) : realTime_(realTime) {}
    bool raiseCallingThread() override { return realTime_ && scheduleCallingThread(SCHED_FIFO); }

private:
    bool realTime_;
};

// Whether this process may run a thread at SCHED_FIFO: tried on the calling thread and undone.
bool realTimeAllowed()
{
    if (!scheduleCallingThread(SCHED_FIFO))
        return false;
    scheduleCallingThread(SCHED_OTHER);
    return true;
}

struct ParisLetter {
    char letter;
    const char* code;
};
constexpr ParisLetter Paris[] = {{'P', "0110"}, {'A', "01"}, {'R', "010"}, {'I', "00"}, {'S', "000"}};

// About 20 s of keying at each slider setting: some 120 and 360 marks and silences.
struct SpeedRun {
    int slider;
    int words;
};
constexpr SpeedRun Runs[] = {{12, 6}, {4, 18}};

// What a keyer did with some words of PARIS: its key changes and the CPU it used meanwhile.
struct Keying {
    std::vector<KeyChange> changes;
    double cpuShare = 0; // of one core, over the wall time of the sending
};

// Nominal length in units of each interval between key changes, from the first key-down
// to the last key-up: the marks, and the silences of the given lengths after an element
// inside a letter, after a letter and after a word.
std::vector<int> nominalUnits(int words, int afterElement, int afterLetter, int afterWord)
{
    std::vector<int> units;
    for (int word = 0; word < words; ++word) {
        for (std::size_t letter = 0; letter < std::size(Paris); ++letter) {
            const char* code = Paris[letter].code;
            for (const char* digit = code; *digit; ++digit) {
                units.push_back(*digit == '1' ? 3 : 1);
                const bool lastElement = digit[1] == '\0';
                const bool lastLetter = letter + 1 == std::size(Paris);
                units.push_back(!lastElement ? afterElement : !lastLetter ? afterLetter : afterWord);
            }
        }
    }
    units.pop_back(); // the sending ends with the last key-up
    return units;
}

struct Figures {
    bool valid = false;
    double unitRatio = 0;    // median of each interval's length per unit, over nominal
    double messageRatio = 0; // first key-down to last key-up, over nominal
    double p50 = 0, p99 = 0, max = 0; // deviation of each interval from its nominal, us
};

Figures figuresOf(const std::vector<KeyChange>& changes, const std::vector<int>& units, std::int64_t unitNs)
{
    Figures f;
    if (changes.size() != units.size() + 1 || !changes.front().down)
        return f;
    std::vector<double> perUnit;
    std::vector<double> deviations;
    std::int64_t nominalTotal = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::int64_t length = changes[i + 1].nanoseconds - changes[i].nanoseconds;
        const std::int64_t nominal = units[i] * unitNs;
        nominalTotal += nominal;
        perUnit.push_back(static_cast<double>(length) / units[i]);
        deviations.push_back(std::abs(static_cast<double>(length - nominal)) / 1e3);
    }
    std::sort(perUnit.begin(), perUnit.end());
    std::sort(deviations.begin(), deviations.end());
    f.valid = true;
    f.unitRatio = nearestRank(perUnit, 0.5) / static_cast<double>(unitNs);
    f.messageRatio = static_cast<double>(changes.back().nanoseconds - changes.front().nanoseconds) /
                     static_cast<double>(nominalTotal);
    f.p50 = nearestRank(deviations, 0.5);
    f.p99 = nearestRank(deviations, 0.99);
    f.max = deviations.back();
    return f;
}

// Times what a keyer does: the CPU it used while it sent.
Keying timed(const std::function<std::vector<KeyChange>()>& send)
{
    const double cpuBefore = cpuSeconds();
    const std::int64_t wallBefore = monotonicNow();
    Keying keying;
    keying.changes = send();
    const double wall = static_cast<double>(monotonicNow() - wallBefore) / 1e9;
    keying.cpuShare = (cpuSeconds() - cpuBefore) / wall;
    return keying;
}

// The keyer and its keying thread on the real clock and a virtual port that stamps every write.
class KeyingRig {
public:
    KeyingRig(std::int64_t rate, bool realTime) : priority(realTime)
    {
        state.PortData = DataRegister;
        state.Rate = rate;
        for (const ParisLetter& entry : Paris)
            state.CodeTable[static_cast<std::size_t>(entry.letter)] = QString::fromLatin1(entry.code);
    }

    // One PARIS word and its gap a step, each handed when the thread is ready for it.
    std::vector<KeyChange> keyParis(int slider, int words)
    {
        keyer.setSpeed(slider);
        const std::int64_t start = monotonicNow();
        for (int word = 0; word < words; ++word) {
            while (!keyer.readyForNextStep())
                readyAgain.exec();
            keyer.gatherStep();
            for (const ParisLetter& entry : Paris)
                keyer.send(KeyedItem::character(entry.letter));
            keyer.send(KeyedItem::wordSpace());
            keyer.handOver();
        }
        keying.waitOutPending();
        return keyChangesOf(port.writes(), start);
    }

    VirtualPort port{std::make_unique<SpaceInput>()};
    SystemClock clock;
    Velkor1 state;
    BenchPriority priority;
    // Waits for the keying thread to be ready for the next word, as the window's thread does.
    QEventLoop readyAgain;
    KeyingThread keying{
        port, clock, priority,
        [](const RunTimeError& error) { std::fprintf(stderr, "keying failed: %s\n", qPrintable(error.description())); },
        [this] { readyAgain.quit(); }};
    KeyerEvents unwatched;
    Keyer keyer{{state, state, state}, keying, clock, unwatched};
};

// Measures Rate as Set Timing does.
std::int64_t calibratedRate()
{
    KeyingRig rig(0, false);
    rig.keyer.measureRate();
    return rig.state.Rate;
}

#ifdef VELKOR_WITH_LIBCW
// libcw's keyer on its null sound system: its generator thread keys, and the keying
// callback stamps each change.
class LibcwKeyer {
public:
    LibcwKeyer()
    {
        ready_ = cw_generator_new(CW_AUDIO_NULL, nullptr) == CW_SUCCESS && cw_generator_start() == CW_SUCCESS;
        cw_register_keying_callback(&LibcwKeyer::stamp, this);
    }
    ~LibcwKeyer()
    {
        cw_register_keying_callback(nullptr, nullptr);
        cw_generator_stop();
        cw_generator_delete();
    }

    // One unit of 1200 / wpm ms: slider 12 is 20 wpm, slider 4 is 60 wpm.
    std::vector<KeyChange> keyParis(int slider, int words)
    {
        if (!ready_ || cw_set_send_speed(1200 / (slider * 5)) != CW_SUCCESS)
            return {};
        cw_set_gap(0);
        cw_set_weighting(50);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            changes_.clear();
            down_ = false;
        }
        for (int word = 0; word < words; ++word)
            cw_send_string("PARIS ");
        cw_wait_for_tone_queue();
        cw_wait_for_tone();
        const std::lock_guard<std::mutex> lock(mutex_);
        return changes_;
    }

private:
    static void stamp(void* self, int keyState)
    {
        const std::int64_t now = monotonicNow();
        auto& keyer = *static_cast<LibcwKeyer*>(self);
        const std::lock_guard<std::mutex> lock(keyer.mutex_);
        if ((keyState != 0) != keyer.down_)
            keyer.changes_.push_back({now, keyState != 0});
        keyer.down_ = keyState != 0;
    }

    bool ready_ = false;
    std::mutex mutex_;
    std::vector<KeyChange> changes_;
    bool down_ = false;
};
#endif

void printRow(const char* who, int slider, const Keying& keying, const std::vector<int>& units)
{
    const std::int64_t unitNs = slider * NanosecondsPerSliderStep;
    const Figures f = figuresOf(keying.changes, units, unitNs);
    if (!f.valid) {
        std::printf("%-13s %6d  %zu key changes where %zu were due; no figures\n", who, slider,
                    keying.changes.size(), units.size() + 1);
        return;
    }
    std::printf("%-13s %6d %8.1f %9.4f %9.4f %8.0f %8.0f %8.0f %6.2f\n", who, slider, unitNs / 1e6, f.unitRatio,
                f.messageRatio, f.p50, f.p99, f.max, keying.cpuShare * 100);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const std::unique_ptr<CpuLoad> load = loadAsAsked(argc, argv);

    const std::int64_t rate = calibratedRate();
    std::printf("Set Timing measured Rate = %lld; the keyed unit is slider x 5 ms whatever Rate is\n",
                static_cast<long long>(rate));
    std::printf("PARIS keyed from the first key-down to the last key-up. unit/nom: median length per unit of\n"
                "every mark and silence over nominal; message/nom: whole time over nominal; p50/p99/max:\n"
                "deviation of each mark and silence from its nominal length, us; cpu: share of a core\n");
    std::printf("%-13s %6s %8s %9s %9s %8s %8s %8s %6s\n", "keyer", "slider", "unit ms", "unit/nom", "msg/nom",
                "p50 us", "p99 us", "max us", "cpu %");
    const bool realTime = realTimeAllowed();
    for (const bool fifo : {false, true}) {
        const char* velkor = fifo ? "velkor fifo" : "velkor normal";
        if (fifo && !realTime) {
            std::printf("%-13s SCHED_FIFO at %d not allowed for this process (root, CAP_SYS_NICE or RLIMIT_RTPRIO)\n",
                        velkor, FifoPriority);
            continue;
        }
        KeyingRig rig(rate, fifo);
#ifdef VELKOR_WITH_LIBCW
        // libcw's generator thread takes the scheduling of the thread that starts it.
        if (fifo)
            scheduleCallingThread(SCHED_FIFO);
        LibcwKeyer libcw;
        if (fifo)
            scheduleCallingThread(SCHED_OTHER);
#endif
        for (const SpeedRun& run : Runs) {
            // The keyer leaves 4 units after a letter (1 + 3) and 8 after a word (1 + 3 + 4).
            printRow(velkor, run.slider, timed([&] { return rig.keyParis(run.slider, run.words); }),
                     nominalUnits(run.words, 1, 4, 8));
#ifdef VELKOR_WITH_LIBCW
            // libcw leaves 3 units after a letter, and after a word its letter space and then a
            // word space of 7 units.
            printRow(fifo ? "libcw fifo" : "libcw normal", run.slider, timed([&] { return libcw.keyParis(run.slider, run.words); }),
                     nominalUnits(run.words, 1, 3, 10));
#endif
        }
    }
#ifndef VELKOR_WITH_LIBCW
    std::printf("libcw was not found when this was built (apt-get install libcw-dev): no comparison\n");
#endif
    return 0;
}

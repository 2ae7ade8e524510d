// How true the keying is in real time: the calibrated delay loop keys PARIS on the virtual
// port, and the stamped writes give the unit length against its nominal slider × 5 ms and
// the spread of the dit and dah lengths.

#include "SilentDesktop.h"
#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/Velkor1.h"
#include "platform/system/Desktop.h"
#include "platform/system/SystemClock.h"
#include "platform/port/VirtualPort.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr int DataRegister = 888;
constexpr double NominalMillisecondsPerSliderStep = 5.0;

struct ParisLetter {
    char letter;
    const char* code;
};
constexpr ParisLetter Paris[] = {{'P', "0110"}, {'A', "01"}, {'R', "010"}, {'I', "00"}, {'S', "000"}};

// A few seconds of keying at each slider setting; a PARIS word lasts 50 units.
struct SpeedRun {
    int slider;
    int words;
};
constexpr SpeedRun Runs[] = {{12, 2}, {4, 6}};

// The keyer on the real clock and a virtual port that stamps every write.
class KeyingRig {
public:
    KeyingRig()
    {
        state.PortData = DataRegister;
        for (const ParisLetter& entry : Paris)
            state.CodeTable[static_cast<std::size_t>(entry.letter)] = QString::fromLatin1(entry.code);
    }

    void setSlider(int value)
    {
        controls.HScroll1->setValue(value);
        keyer.HScroll1_Change();
    }

    // Keys the words and returns the element digits in the order they were keyed.
    std::vector<bool> keyParis(int words)
    {
        std::vector<bool> dahs;
        for (int word = 0; word < words; ++word) {
            for (const ParisLetter& entry : Paris) {
                state.CharCode = entry.letter;
                keyer.SendCharacter();
                for (const char* digit = entry.code; *digit; ++digit)
                    dahs.push_back(*digit == '1');
            }
            keyer.SendWordGap();
        }
        return dahs;
    }

    VirtualPort port{std::make_unique<SpaceInput>()};
    SystemClock clock;
    SilentDesktop desktop;
    Velkor1 state;
    ActivityFiles activityFiles;
    MainWindow mainWindow;
    MainControls& controls = mainWindow.controls();
    BusyGuard guard{state, controls, desktop};
    Keyer keyer{state, controls, port, clock, desktop, guard, activityFiles};
};

// Key-down lengths in ns, from each write of 1 to the write of 0 after it.
std::vector<double> markLengths(const std::deque<PortWrite>& writes, std::size_t from)
{
    std::vector<double> lengths;
    std::int64_t downAt = 0;
    bool down = false;
    for (std::size_t i = from; i < writes.size(); ++i) {
        if (writes[i].value == 1) {
            downAt = writes[i].nanoseconds;
            down = true;
        } else if (down) {
            lengths.push_back(static_cast<double>(writes[i].nanoseconds - downAt));
            down = false;
        }
    }
    return lengths;
}

struct Spread {
    std::size_t count = 0;
    double mean = 0;
    double medianDeviation = 0;
    double p99Deviation = 0;
};

// Absolute deviations from the lengths' own mean, so the spread is apart from any scale error.
Spread spreadOf(const std::vector<double>& lengths)
{
    Spread spread;
    spread.count = lengths.size();
    if (lengths.empty())
        return spread;
    double sum = 0;
    for (const double length : lengths)
        sum += length;
    spread.mean = sum / static_cast<double>(lengths.size());
    std::vector<double> deviations;
    for (const double length : lengths)
        deviations.push_back(std::abs(length - spread.mean));
    std::sort(deviations.begin(), deviations.end());
    // Nearest rank; with a few dozen elements p99 is the largest deviation.
    const auto rank = [&](double fraction) {
        const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(deviations.size())));
        return deviations[std::max<std::size_t>(index, 1) - 1];
    };
    spread.medianDeviation = rank(0.5);
    spread.p99Deviation = rank(0.99);
    return spread;
}

void printRun(KeyingRig& rig, const SpeedRun& run)
{
    rig.setSlider(run.slider);
    const std::size_t first = rig.port.writes().size();
    const std::vector<bool> dahExpected = rig.keyParis(run.words);
    const std::vector<double> marks = markLengths(rig.port.writes(), first);
    if (marks.size() != dahExpected.size()) {
        std::printf("%6d  keyed %zu marks where PARIS gives %zu; no figures\n", run.slider, marks.size(),
                    dahExpected.size());
        return;
    }
    std::vector<double> dits;
    std::vector<double> dahs;
    for (std::size_t i = 0; i < marks.size(); ++i)
        (dahExpected[i] ? dahs : dits).push_back(marks[i]);
    const Spread dit = spreadOf(dits);
    const Spread dah = spreadOf(dahs);
    const double nominalNs = run.slider * NominalMillisecondsPerSliderStep * 1e6;
    std::printf("%6d %6d %9.3f %9.3f %8.4f %8.4f %5zu %7.1f %7.1f %5zu %7.1f %7.1f\n", run.slider, run.words,
                dit.mean / 1e6, nominalNs / 1e6, dit.mean / nominalNs, dah.mean / dit.mean, dit.count,
                dit.medianDeviation / 1e3, dit.p99Deviation / 1e3, dah.count, dah.medianDeviation / 1e3,
                dah.p99Deviation / 1e3);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    KeyingRig rig;
    rig.keyer.CalibrateRate();
    std::printf("Calibrated Rate = %lld delay-loop passes per 1/200 s (%.0f passes/s)\n",
                static_cast<long long>(rig.state.Rate), static_cast<double>(rig.state.Rate) * 200);
    std::printf("PARIS keyed on the virtual port; unit = mean dit length, nominal = slider x 5 ms;\n"
                "jitter = absolute deviation of each dit or dah from the mean of its kind, in us\n");
    std::printf("%6s %6s %9s %9s %8s %8s %5s %7s %7s %5s %7s %7s\n", "slider", "words", "unit ms", "nominal",
                "ratio", "dah/dit", "dits", "median", "p99", "dahs", "median", "p99");
    for (const SpeedRun& run : Runs)
        printRun(rig, run);
    return 0;
}

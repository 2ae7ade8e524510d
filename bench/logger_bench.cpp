// How Velkor keys what a contest logger sends over UDP, beside the reference keying daemon
// (cwdaemon, when it is on the PATH) given the same datagrams by the same logger socket:
// 1. a contest exchange at 25 WPM with speed marks: each mark's deviation from its nominal
//    length, the mean unit over nominal, and the CPU each used meanwhile;
// 2. aborts at varied moments into a long text of dahs: the time from the abort to the key-up,
//    key-downs after an abort, and the "break" replies when a reply was awaited;
// 3. 2048 reply requests of 65,000 bytes, each followed by a text, while nothing can be keyed
//    yet: the peak growth of each one's resident memory, and its resident memory after Stop
//    (Velkor) or an abort (the daemon).
// Velkor's network keying is built in this process as the program builds it, on the real clock
// and a virtual port that stamps each write with the monotonic clock; the daemon's key changes
// are stamped as its debug lines are read from its standard output.
//
//   logger_bench          on the machine as it is
//   logger_bench --load   with one busy process per core, started here and killed at the end
//
// With --soak=MINUTES (after --load, if given) it runs a soak instead: Velkor alone keys a contest
// text at 60 WPM with a reply awaited, again and again for that long, its keying thread at the
// program's real-time priority with a probe thread beside it sleeping to a deadline every ms at
// the same priority. It prints the resident memory at the start, every few minutes and at the
// end, how late the marks came against their deadlines, the probe's stalls and the machine's
// steal time (/proc/stat) over the same stretch, and each mark more than 2 ms late beside the
// longest stall the probe saw meanwhile.

#include "CpuLoad.h"
#include "DeadlineProbe.h"
#include "KeyChange.h"
#include "KeyingDaemon.h"
#include "LoggerSocket.h"
#include "MarkLateness.h"
#include "Measures.h"
#include "SilentDesktop.h"
#include "StealTime.h"
#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/ErrorNote.h"
#include "core/KeyingThread.h"
#include "core/Keyer.h"
#include "core/SendingView.h"
#include "core/StopHandler.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "network/LoggerSpeed.h"
#include "network/LoggerTiming.h"
#include "network/NetworkKeying.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/runtime/TimingPriority.h"
#include "sources/TimerDispatch.h"
#include "network/NetworkListener.h"
#include "network/NetworkRequest.h"
#include "platform/port/virtual/VirtualPort.h"
#include "platform/realtime/LinuxRealtimeCalls.h"
#include "platform/realtime/RealtimeTimingPriority.h"
#include "platform/system/SystemClock.h"
#include "windows/ErrorWindow.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int DataRegister = 888;
constexpr std::int64_t Millisecond = 1'000'000;

const std::string Escape(1, NetworkRequest::Escape);
const std::string AbortRequest = Escape + "4";

std::string speedRequest(int wpm)
{
    return Escape + "2" + std::to_string(wpm);
}

// The characters the bench keys, with their codes (0 dit, 1 dah).
struct Letter {
    char letter;
    const char* code;
};
constexpr Letter Letters[] = {{'A', "01"},    {'B', "1000"},  {'C', "1010"},  {'D', "100"},   {'E', "0"},
                              {'L', "0100"},  {'N', "10"},    {'Q', "1101"},  {'S', "000"},   {'T', "1"},
                              {'0', "11111"}, {'1', "01111"}, {'4', "00001"}, {'5', "00000"}};

const char* codeOf(char character)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    for (const Letter& entry : Letters)
        if (entry.letter == upper)
            return entry.code;
    return "";
}

// The exchange: its speed, then the text, whose "++" keys the report at 29 WPM and "--" goes
// back to 25.
constexpr int ExchangeWpm = 25;
const std::string ExchangeText = "DL1ABC ++5NN--14";
constexpr int ExchangeRepeats = 4;

constexpr int AbortTrials = 20;
const std::string Dahs = "00000 00000 00000 00000";
constexpr std::int64_t FirstAbortAfter = 250 * Millisecond;
constexpr std::int64_t AbortStep = 47 * Millisecond;
// How long after an abort key-downs and replies are looked for.
constexpr std::int64_t AfterAbortWatch = 600 * Millisecond;

constexpr int MemoryPairs = 2048;
constexpr std::size_t MemoryReplyBytes = 65000;
const std::string BreakReply = "break\r\n";

// Nominal length of each mark of the text keyed from the speed given, a dit 1200/WPM ms and a
// dah three: "+" and "-" move the speed, "~" and characters without a code key no mark.
std::vector<std::int64_t> nominalMarks(const std::string& text, int wpm)
{
    std::vector<std::int64_t> marks;
    for (const char character : text) {
        if (character == '+' || character == '-') {
            const int step = character == '+' ? LoggerSpeed::MarkStepWpm : -LoggerSpeed::MarkStepWpm;
            wpm = std::clamp(wpm + step, NetworkRequest::LowestWpm, NetworkRequest::HighestWpm);
            continue;
        }
        for (const char* digit = codeOf(character); *digit; ++digit)
            marks.push_back((*digit == '1' ? 3 : 1) * LoggerTiming::NanosecondsPerWpmUnit / wpm);
    }
    return marks;
}

std::vector<std::int64_t> markLengths(const std::vector<KeyChange>& changes)
{
    std::vector<std::int64_t> lengths;
    for (std::size_t i = 0; i + 1 < changes.size(); ++i)
        if (changes[i].down && !changes[i + 1].down)
            lengths.push_back(changes[i + 1].nanoseconds - changes[i].nanoseconds);
    return lengths;
}

// Runs the event loop until the condition holds or the time is up, waiting for events rather
// than spinning; the condition is looked at every 10 ms at least.
bool runUntil(const std::function<bool()>& condition, std::int64_t within)
{
    QTimer look;
    look.start(10);
    const std::int64_t end = monotonicNow() + within;
    while (!condition()) {
        if (monotonicNow() >= end)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Velkor's network keying as the program builds it (the slider's change, Stop and replies
// through the listener), on the real clock and a virtual port stamping writes with it,
// listening on an ephemeral port of 127.0.0.1.
class VelkorKeying {
public:
    explicit VelkorKeying(TimingPriority& priority) : priority(priority)
    {
        state.PortData = DataRegister;
        state.PortStatus = DataRegister + 1;
        state.PortControl = DataRegister + 2;
        state.Rate = 4700;
        controls.HScroll1->setValue(12);
        keyer.setSpeed(controls.HScroll1->value());
        for (const Letter& entry : Letters)
            state.CodeTable[static_cast<std::size_t>(entry.letter)] = QString::fromLatin1(entry.code);
        QObject::connect(controls.Timer1, &QTimer::timeout, [this] { dispatch.Timer1_Timer(); });
        QObject::connect(controls.HScroll1, &QScrollBar::valueChanged, [this] {
            keyer.setSpeed(controls.HScroll1->value());
            keying.HScroll1_Change();
        });
        QString whyNot;
        listening = listener.listen(QHostAddress::LocalHost, 0, whyNot);
    }

    bool idle() const { return !keying.sending() && keying.queue().empty() && state.Mode == Modes::Idle; }
    void clickStop()
    {
        errors.trap([this] {
            keying.StopIt_Click();
            stopHandler.StopIt_Click();
        });
    }

    SystemClock clock;
    VirtualPort port{std::make_unique<SpaceInput>(), [this] { return clock.monotonicNanoseconds(); }};
    SilentDesktop desktop;
    Velkor1 state;
    ActivityFiles activityFiles;
    MainWindow mainWindow;
    MainControls& controls = mainWindow.controls();
    ErrorNote errorNote{state};
    BusyGuard guard{state, state, controls, desktop};
    TimingPriority& priority;
    // Keys on a thread of its own, as the program does.
    KeyingThread keyingThread{port, clock, priority, [this](const RunTimeError& error) { dispatch.keyingFailed(error); },
                              [this] { dispatch.keyerReady(); }};
    StopHandler stopHandler{{state, state, state, state}, controls, activityFiles, port, clock, keyingThread, guard};
    SendingView sendingView{state, state, errorNote, controls, clock, activityFiles};
    Keyer keyer{{state, state, state}, keyingThread, clock, sendingView};
    ErrorWindow errorWindow;
    ErrorReporter errors{errorNote, state, errorWindow.controls(), controls, desktop};
    TimerDispatch dispatch{state, *controls.Timer1, keyer, errors};
    // No sidetone; the lines the program says on standard error are left unsaid, the figures
    // being the output.
    NetworkKeying keying{NetworkKeyingParts{
        state, state, state, controls, keyer, sendingView, dispatch, stopHandler, guard, errors, clock, {},
        [this](const QByteArray& reply, const ReplyTarget& to) { listener.send(reply, to.address, to.port); },
        [](const QString&) {}}};
    int received = 0;
    std::int64_t abortReadAt = 0;
    NetworkListener listener{[this](const QByteArray& datagram, const QHostAddress& from, quint16 fromPort) {
        ++received;
        if (datagram.toStdString() == AbortRequest)
            abortReadAt = clock.monotonicNanoseconds();
        keying.receive(datagram, ReplyTarget{from, fromPort});
    }};
    bool listening = false;
};

// A keyer the logger sends to: its key changes as stamped from a time on, and when it read the
// latest abort.
struct KeyerUnderTest {
    const char* name;
    std::uint16_t port;
    std::function<std::vector<KeyChange>(std::int64_t from)> changesSince;
    std::function<std::int64_t()> abortReadAt;
};

void printExchange(const KeyerUnderTest& keyer, const std::vector<std::int64_t>& lengths,
                   const std::vector<std::int64_t>& nominal, double cpuShare)
{
    if (lengths.size() != nominal.size()) {
        std::printf("%-9s %zu marks where %zu were due; no figures\n", keyer.name, lengths.size(), nominal.size());
        return;
    }
    std::vector<double> deviations;
    double ratios = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        deviations.push_back(std::abs(static_cast<double>(lengths[i] - nominal[i])) / 1e3);
        ratios += static_cast<double>(lengths[i]) / static_cast<double>(nominal[i]);
    }
    std::sort(deviations.begin(), deviations.end());
    std::printf("%-9s %6zu %8.0f %8.0f %8.0f %9.4f %6.2f\n", keyer.name, lengths.size(),
                nearestRank(deviations, 0.5), nearestRank(deviations, 0.99), deviations.back(),
                ratios / static_cast<double>(lengths.size()), cpuShare * 100);
}

// Figure 1 and 4: the exchange, sent when both are at rest, and the CPU each used meanwhile.
void measureExchange(LoggerSocket& logger, VelkorKeying& velkor, KeyingDaemon* daemon,
                     const std::vector<KeyerUnderTest>& keyers)
{
    const std::vector<std::int64_t> nominalOnce = nominalMarks(ExchangeText, ExchangeWpm);
    std::vector<std::int64_t> nominal;
    std::vector<std::vector<std::int64_t>> lengths(keyers.size());
    const double velkorCpuBefore = cpuSeconds();
    const double daemonCpuBefore = daemon ? daemon->cpuSeconds() : 0;
    const std::int64_t wallBefore = monotonicNow();
    for (int repeat = 0; repeat < ExchangeRepeats; ++repeat) {
        const std::int64_t start = monotonicNow();
        const int receivedBefore = velkor.received;
        for (const KeyerUnderTest& keyer : keyers) {
            logger.send(keyer.port, speedRequest(ExchangeWpm));
            logger.send(keyer.port, ExchangeText);
        }
        runUntil(
            [&] {
                return velkor.received >= receivedBefore + 2 && velkor.idle() &&
                       (!daemon || daemon->changesSince(start).size() >= 2 * nominalOnce.size());
            },
            20'000 * Millisecond);
        nominal.insert(nominal.end(), nominalOnce.begin(), nominalOnce.end());
        for (std::size_t k = 0; k < keyers.size(); ++k) {
            const std::vector<std::int64_t> keyed = markLengths(keyers[k].changesSince(start));
            lengths[k].insert(lengths[k].end(), keyed.begin(), keyed.end());
        }
    }
    const double wall = static_cast<double>(monotonicNow() - wallBefore) / 1e9;
    const double cpuShares[] = {(cpuSeconds() - velkorCpuBefore) / wall,
                                daemon ? (daemon->cpuSeconds() - daemonCpuBefore) / wall : 0};
    logger.takeReplies();

    std::printf("\n1. Contest exchange, %d times: <ESC>2%d, then \"%s\" (the 5NN at %d WPM)\n", ExchangeRepeats,
                ExchangeWpm, ExchangeText.c_str(), ExchangeWpm + 4);
    std::printf("   p50/p99/max: each mark's deviation from its nominal length (dit 1200/WPM ms, dah 3x), us;\n"
                "   unit/nom: mean of each mark's length over nominal; cpu: share of one core while keying\n"
                "   (Velkor: this process, getrusage; the daemon: its process, /proc)\n");
    std::printf("%-9s %6s %8s %8s %8s %9s %6s\n", "keyer", "marks", "p50 us", "p99 us", "max us", "unit/nom",
                "cpu %");
    for (std::size_t k = 0; k < keyers.size(); ++k)
        printExchange(keyers[k], lengths[k], nominal, cpuShares[k]);
}

// What the aborts did to one keyer.
struct AbortFigures {
    int downAtAbort = 0;
    std::vector<double> toKeyUpMs;
    int keyDownsAfter = 0;
    int breaksAwaited = 0;
    int otherReplies = 0; // a break when none was awaited, or anything else
};

// The key's level as the abort was sent and the key-up after it; the key-downs that began once
// the keyer had read it.
void noteAbort(AbortFigures& figures, const std::vector<KeyChange>& changes, std::int64_t abortAt,
               std::int64_t abortReadAt)
{
    bool down = false;
    std::size_t i = 0;
    for (; i < changes.size() && changes[i].nanoseconds < abortAt; ++i)
        down = changes[i].down;
    if (down) {
        ++figures.downAtAbort;
        if (i < changes.size())
            figures.toKeyUpMs.push_back(static_cast<double>(changes[i].nanoseconds - abortAt) / 1e6);
    }
    // An abort not read by now counts from its sending.
    const std::int64_t abortTook = std::max(abortAt, abortReadAt);
    for (const KeyChange& change : changes)
        figures.keyDownsAfter += change.down && change.nanoseconds > abortTook ? 1 : 0;
}

// Figure 2: the text of dahs, aborted at a moment that moves from trial to trial; every other
// trial awaits a reply. The aborts are sent from a thread of their own, so that they fall
// anywhere in Velkor's waits, to each keyer in turn, first one and then the other.
void measureAborts(LoggerSocket& logger, VelkorKeying& velkor, const std::vector<KeyerUnderTest>& keyers)
{
    std::vector<AbortFigures> figures(keyers.size());
    int awaitedTrials = 0;
    for (int trial = 0; trial < AbortTrials; ++trial) {
        const bool awaited = trial % 2 == 1;
        awaitedTrials += awaited ? 1 : 0;
        logger.takeReplies();
        const std::int64_t start = monotonicNow();
        for (const KeyerUnderTest& keyer : keyers) {
            if (awaited)
                logger.send(keyer.port, Escape + "htrial " + std::to_string(trial));
            logger.send(keyer.port, Dahs);
        }
        std::vector<std::int64_t> abortAt(keyers.size());
        std::atomic<bool> aborted{false};
        std::thread aborter([&] {
            SystemClock().sleepUntil(start + FirstAbortAfter + trial * AbortStep);
            for (std::size_t n = 0; n < keyers.size(); ++n) {
                const std::size_t k = (n + static_cast<std::size_t>(trial)) % keyers.size();
                abortAt[k] = logger.send(keyers[k].port, AbortRequest);
            }
            aborted = true;
        });
        const std::int64_t watchEnds = start + FirstAbortAfter + trial * AbortStep + AfterAbortWatch;
        runUntil([&] { return aborted && monotonicNow() >= watchEnds; }, 10'000 * Millisecond);
        aborter.join();
        runUntil([&] { return velkor.idle(); }, 1'000 * Millisecond);
        for (std::size_t k = 0; k < keyers.size(); ++k)
            noteAbort(figures[k], keyers[k].changesSince(start), abortAt[k], keyers[k].abortReadAt());
        for (const LoggerReply& reply : logger.takeReplies())
            for (std::size_t k = 0; k < keyers.size(); ++k)
                if (reply.fromPort == keyers[k].port)
                    ++(awaited && reply.bytes == BreakReply ? figures[k].breaksAwaited : figures[k].otherReplies);
    }

    std::printf("\n2. Abort: <ESC>4 from %lld to %lld ms into \"%s...\" at %d WPM, %d trials (a reply awaited in %d)\n",
                static_cast<long long>(FirstAbortAfter / Millisecond),
                static_cast<long long>((FirstAbortAfter + (AbortTrials - 1) * AbortStep) / Millisecond),
                Dahs.substr(0, 11).c_str(), ExchangeWpm, AbortTrials, awaitedTrials);
    std::printf("   abort to key-up: from sending the abort to the key-up, in the trials where the key was down;\n"
                "   downs after: key-downs that began once the keyer had read the abort, watched for %lld ms\n"
                "   (Velkor: read by its listener; the daemon: its log line); break: \"break\" CR LF replies\n"
                "   where a reply was awaited; other: any other reply, or a break where none was awaited\n",
                static_cast<long long>(AfterAbortWatch / Millisecond));
    std::printf("%-9s %13s %12s %12s %11s %6s %6s\n", "keyer", "down at abort", "to up p50 ms", "to up max ms",
                "downs after", "break", "other");
    for (std::size_t k = 0; k < keyers.size(); ++k) {
        std::vector<double> toUp = figures[k].toKeyUpMs;
        std::sort(toUp.begin(), toUp.end());
        std::printf("%-9s %13d %12.2f %12.2f %11d %3d/%-2d %6d\n", keyers[k].name, figures[k].downAtAbort,
                    toUp.empty() ? 0.0 : nearestRank(toUp, 0.5), toUp.empty() ? 0.0 : toUp.back(),
                    figures[k].keyDownsAfter, figures[k].breaksAwaited, awaitedTrials, figures[k].otherReplies);
    }
}

struct MemoryFigures {
    int read = 0;
    long residentBeforeKb = 0;
    long peakKb = 0;
    long residentAfterKb = 0;
    bool peakFromHere = false; // the peak was started afresh before sending
    int breaks = 0;
};

void countBreaks(MemoryFigures& figures, LoggerSocket& logger, std::uint16_t port)
{
    for (const LoggerReply& reply : logger.takeReplies())
        figures.breaks += reply.fromPort == port && reply.bytes == BreakReply ? 1 : 0;
}

// The same pairs sent to one keyer, each datagram once the one before has been read.
template <typename SendAndWait>
MemoryFigures sendMemoryPairs(LoggerSocket& logger, const std::string& process, std::uint16_t port,
                              const SendAndWait& sendAndWait)
{
    const std::string bigReply = Escape + "h" + std::string(MemoryReplyBytes, 'x');
    const std::string text = "e";
    MemoryFigures figures;
    figures.peakFromHere = resetPeakResident(process);
    figures.residentBeforeKb = statusKb(process, "VmRSS");
    for (int pair = 0; pair < MemoryPairs; ++pair) {
        for (const std::string* datagram : {&bigReply, &text})
            figures.read += sendAndWait(*datagram) ? 1 : 0;
        countBreaks(figures, logger, port);
    }
    figures.peakKb = statusKb(process, "VmHWM");
    return figures;
}

// The keyer's resident memory once it has dropped what it held, and the breaks it answered.
void noteDropped(MemoryFigures& figures, LoggerSocket& logger, const std::string& process, std::uint16_t port)
{
    runUntil([] { return false; }, 300 * Millisecond);
    figures.residentAfterKb = statusKb(process, "VmRSS");
    countBreaks(figures, logger, port);
}

void printMemory(const char* name, const MemoryFigures& figures, const char* after)
{
    std::printf("%-9s %5d/%-4d %10ld %10ld %10ld %10ld %-6s %6d\n", name, figures.read, 2 * MemoryPairs,
                figures.residentBeforeKb, figures.peakKb, figures.peakKb - figures.residentBeforeKb,
                figures.residentAfterKb, after, figures.breaks);
}

// Figure 3: memory under a flood of reply requests while nothing can be keyed yet.
void measureMemory(LoggerSocket& logger, VelkorKeying& velkor, KeyingDaemon* daemon)
{
    // Another mode runs: the texts wait for it to end.
    velkor.state.Mode = Modes::Paris;
    MemoryFigures velkorFigures =
        sendMemoryPairs(logger, "self", velkor.listener.port(), [&](const std::string& datagram) {
            const int before = velkor.received;
            logger.send(velkor.listener.port(), datagram);
            return runUntil([&] { return velkor.received > before; }, 1'000 * Millisecond);
        });
    const qsizetype heldBytes = velkor.keying.queue().heldBytes();
    const qsizetype heldCharacters = velkor.keying.queue().waiting();
    velkor.clickStop();
    noteDropped(velkorFigures, logger, "self", velkor.listener.port());

    MemoryFigures daemonFigures;
    if (daemon) {
        daemonFigures =
            sendMemoryPairs(logger, daemon->process(), daemon->port(), [&](const std::string& datagram) {
                const int target = daemon->requests() + 1;
                logger.send(daemon->port(), datagram);
                return daemon->waitForRequests(target, std::chrono::milliseconds(1000));
            });
        logger.send(daemon->port(), AbortRequest);
        noteDropped(daemonFigures, logger, daemon->process(), daemon->port());
    }

    std::printf("\n3. Memory: %d x (<ESC>h + %zu bytes, then \"e\"), each datagram sent once the one before was\n"
                "   read, while nothing can be keyed yet (Velkor: another mode runs; the daemon keys them);\n"
                "   resident memory (kB) before, at its peak and after Stop (Velkor) or an abort (the daemon),\n"
                "   Velkor's being this whole process's; breaks: \"break\" replies, during and after\n",
                MemoryPairs, MemoryReplyBytes);
    std::printf("%-9s %10s %10s %10s %10s %10s %-6s %6s\n", "keyer", "read", "before kB", "peak kB", "growth kB",
                "after kB", "after", "breaks");
    printMemory("velkor", velkorFigures, "Stop");
    if (daemon)
        printMemory("cwdaemon", daemonFigures, "abort");
    if (!velkorFigures.peakFromHere || (daemon && !daemonFigures.peakFromHere))
        std::printf("   (the kernel did not let the peak start afresh: a peak may be older than the flood)\n");
    std::printf("   Velkor held %lld bytes and %lld characters from the logger when Stop was clicked\n",
                static_cast<long long>(heldBytes), static_cast<long long>(heldCharacters));
}

// The soak: a contest text at 60 WPM, each with a reply awaited, again and again.
constexpr int SoakWpm = 60;
const std::string SoakText = "CQ TEST DL1ABC DL1ABC TEST";
constexpr int SoakReportMinutes = 5;
constexpr std::int64_t LateMark = 2 * Millisecond;
// The shortest probe stall that explains a late mark. A probe sleeps to a deadline each period,
// so it wakes into a stall up to a period after the stall began and sees it up to a period
// shorter than the keyer, which was due inside it, does.
constexpr std::int64_t ExplainingStall = LateMark - DeadlineProbe::PeriodNanoseconds;
// The longest text's writes: the soak reads each text's from the record, which keeps no more.
constexpr std::size_t SoakRecordedWrites = 4096;
// Late marks listed one by one, at the most.
constexpr std::size_t ListedLateMarks = 200;

// The elements of the text as keyed at the speed, with the silences after them.
std::vector<TimedElement> timedElements(const std::string& text, int wpm)
{
    const LoggerTiming timing = LoggerTiming::atWpm(wpm, 0);
    std::vector<TimedElement> elements;
    for (const char character : text) {
        const char* code = codeOf(character);
        if (!*code) {
            if (!elements.empty())
                elements.back().silenceAfter += timing.wordSpace();
            continue;
        }
        for (const char* digit = code; *digit; ++digit)
            elements.push_back({*digit == '1' ? timing.dah() : timing.dit(), timing.elementGap(), digit == code});
        elements.back().silenceAfter += timing.letterRest();
    }
    return elements;
}

struct SoakFigures {
    int texts = 0;
    int textsMiskeyed = 0; // keyed with other marks than the text's, or with no reply
    std::size_t marks = 0;
    std::size_t lateMarks = 0;       // more than LateMark late
    std::size_t lateUnexplained = 0; // ... with no probe stall of at least ExplainingStall meanwhile
    std::int64_t latest = 0;
    struct Listed {
        MarkLate mark;
        std::int64_t keyerProbeStall;
        std::int64_t windowProbeStall;
    };
    std::vector<Listed> listed;
};

// The probes beside the keying thread (at its priority, one held to each CPU) and the window's
// thread (at normal priority).
struct SoakProbes {
    std::vector<std::unique_ptr<DeadlineProbe>> keyer;
    std::unique_ptr<DeadlineProbe> window;

    // The longest stall any of the keyer's probes saw from a deadline in [from, to].
    std::int64_t keyerWorstBetween(std::int64_t from, std::int64_t to) const
    {
        std::int64_t longest = 0;
        for (const auto& probe : keyer)
            longest = std::max(longest, probe->worstBetween(from, to));
        return longest;
    }
    std::size_t keyerStalls() const
    {
        std::size_t stalls = 0;
        for (const auto& probe : keyer)
            stalls += probe->stalls();
        return stalls;
    }
    std::int64_t keyerWorst() const
    {
        std::int64_t longest = 0;
        for (const auto& probe : keyer)
            longest = std::max<std::int64_t>(longest, probe->worst());
        return longest;
    }
};

// How long before its deadline the window's thread may have been due to hand a character over:
// the keyer takes the next one as soon as it begins to key the one before, a character at most
// (0 at 60 WPM: 5 dahs and their gaps, 19 units) ahead.
constexpr std::int64_t HandOverAhead = 400 * Millisecond;

void noteSoakText(SoakFigures& figures, const std::vector<KeyChange>& changes,
                  const std::vector<TimedElement>& elements, const SoakProbes& probes, bool replied)
{
    ++figures.texts;
    const std::vector<MarkLate> lateness = markLateness(changes, elements);
    if (lateness.empty() || !replied) {
        ++figures.textsMiskeyed;
        return;
    }
    figures.marks += lateness.size();
    for (const MarkLate& mark : lateness) {
        figures.latest = std::max(figures.latest, mark.late);
        if (mark.late <= LateMark)
            continue;
        ++figures.lateMarks;
        const std::int64_t keyerStall = probes.keyerWorstBetween(mark.due, mark.due + mark.late);
        // A character handed over late: the window's thread stalled while it was due.
        const std::int64_t windowStall =
            mark.characterStart ? probes.window->worstBetween(mark.due - HandOverAhead, mark.due + mark.late) : 0;
        figures.lateUnexplained += keyerStall >= ExplainingStall || windowStall >= ExplainingStall ? 0 : 1;
        if (figures.listed.size() < ListedLateMarks)
            figures.listed.push_back({mark, keyerStall, windowStall});
    }
}

void printSoakLine(const char* when, std::int64_t start, const SoakFigures& figures, const SoakProbes& probes,
                   const CpuTicks& ticksBefore)
{
    std::printf("%-6s %6.1f %8ld %6d %7zu %9zu %11zu %8.2f %7zu %8.2f %7zu %8.2f %7.2f\n", when,
                static_cast<double>(monotonicNow() - start) / 60e9, statusKb("self", "VmRSS"), figures.texts,
                figures.marks, figures.lateMarks, figures.lateUnexplained, static_cast<double>(figures.latest) / 1e6,
                probes.keyerStalls(), static_cast<double>(probes.keyerWorst()) / 1e6, probes.window->stalls(),
                static_cast<double>(probes.window->worst()) / 1e6, CpuTicks::now().stealPercentSince(ticksBefore));
    std::fflush(stdout);
}

void runSoak(LoggerSocket& logger, VelkorKeying& velkor, int minutes)
{
    velkor.port.keepLatestWrites(SoakRecordedWrites);
    const std::vector<TimedElement> elements = timedElements(SoakText, SoakWpm);
    SoakFigures figures;
    figures.listed.reserve(ListedLateMarks);
    NormalPriority normal;
    SoakProbes probes;
    for (long cpu = 0; cpu < sysconf(_SC_NPROCESSORS_ONLN); ++cpu)
        probes.keyer.push_back(std::make_unique<DeadlineProbe>(velkor.priority, static_cast<int>(cpu)));
    probes.window = std::make_unique<DeadlineProbe>(normal);
    const std::uint16_t port = velkor.listener.port();
    logger.send(port, speedRequest(SoakWpm));

    // One text with its reply, as a logger sends it; false when the reply did not come.
    int sent = 0;
    const auto keyOne = [&] {
        const std::string reply = "h" + std::to_string(++sent) + "\r\n";
        const std::int64_t from = monotonicNow();
        logger.send(port, Escape + reply.substr(0, reply.size() - 2));
        logger.send(port, SoakText);
        bool replied = false;
        runUntil(
            [&] {
                for (const LoggerReply& got : logger.takeReplies())
                    replied = replied || got.bytes == reply;
                return replied && velkor.idle();
            },
            60'000 * Millisecond);
        noteSoakText(figures, keyChangesOf(velkor.port.writes(), from), elements, probes, replied);
    };
    // The first text settles what a first session allocates once.
    keyOne();
    figures = SoakFigures{};
    figures.listed.reserve(ListedLateMarks);

    std::printf("\nSoak: \"%s\" at %d WPM with a reply awaited, again and again for %d min; the keying thread\n"
                "and a probe beside it on each CPU (a deadline every %lld us) %s, one more probe at normal\n"
                "priority as the window's thread\n",
                SoakText.c_str(), SoakWpm, minutes, static_cast<long long>(DeadlineProbe::PeriodNanoseconds / 1000),
                probes.keyer.front()->realtime() ? "at real-time priority" : "at normal priority (real-time was refused)");
    std::printf("   rss: resident memory (kB); late: marks whose key-down or key-up came more than %lld ms after\n"
                "   its deadline; unexplained: of those, the ones that neither probe explains (a stall of the\n"
                "   keyer's probes meanwhile, or for a character's first key-down one of the window's probe while\n"
                "   the character was due to be handed over, of %lld us or more: a probe that sleeps to a deadline\n"
                "   each period sees a stall up to a period shorter than it was); stalls: probe wake-ups more than\n"
                "   %lld us late, and the longest (ms); steal: the hypervisor's share of the CPU time since the\n"
                "   start (/proc/stat)\n",
                static_cast<long long>(LateMark / Millisecond), static_cast<long long>(ExplainingStall / 1000),
                static_cast<long long>(DeadlineProbe::StallNanoseconds / 1000));
    std::printf("%-6s %6s %8s %6s %7s %9s %11s %8s %7s %8s %7s %8s %7s\n", "when", "min", "rss kB", "texts",
                "marks", "late >2ms", "unexplained", "max ms", "keyer", "stalls", "window", "stalls", "steal %");
    const CpuTicks ticksBefore = CpuTicks::now();
    const std::int64_t start = monotonicNow();
    printSoakLine("start", start, figures, probes, ticksBefore);
    std::int64_t nextReport = start + SoakReportMinutes * 60'000 * Millisecond;
    const std::int64_t end = start + static_cast<std::int64_t>(minutes) * 60'000 * Millisecond;
    while (monotonicNow() < end) {
        keyOne();
        if (monotonicNow() >= nextReport) {
            printSoakLine("", start, figures, probes, ticksBefore);
            nextReport += SoakReportMinutes * 60'000 * Millisecond;
        }
    }
    printSoakLine("end", start, figures, probes, ticksBefore);
    std::printf("   %d of %d texts keyed with other marks than the text's, or without their reply\n",
                figures.textsMiskeyed, figures.texts);
    if (!figures.listed.empty())
        std::printf("   late marks (the first %zu): minute, how late (ms), the change late (\"character\": the\n"
                    "   key-down that starts a character; \"element\": any other), the longest stall meanwhile of\n"
                    "   the keyer's probes and, for a character's start, of the window's probe (ms)\n",
                    ListedLateMarks);
    for (const SoakFigures::Listed& listed : figures.listed)
        std::printf("   %7.2f %7.2f %-9s %7.2f %7.2f\n", static_cast<double>(listed.mark.due - start) / 60e9,
                    static_cast<double>(listed.mark.late) / 1e6, listed.mark.characterStart ? "character" : "element",
                    static_cast<double>(listed.keyerProbeStall) / 1e6, static_cast<double>(listed.windowProbeStall) / 1e6);
}

} // namespace

// The --soak=MINUTES option among the arguments; 0 when it is not given.
int soakMinutes(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--soak=", 7) == 0)
            return std::max(1, std::atoi(argv[i] + 7));
    return 0;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::unique_ptr<CpuLoad> load = loadAsAsked(argc, argv);

    const int soak = soakMinutes(argc, argv);
    // The soak keys at the program's priority; the comparison with the daemon at normal priority.
    LinuxRealtimeCalls realtimeCalls;
    RealtimeTimingPriority realtime(realtimeCalls, [](const QString& line) { std::printf("%s\n", qPrintable(line)); });
    NormalPriority normal;
    LoggerSocket logger;
    VelkorKeying velkor(soak > 0 ? static_cast<TimingPriority&>(realtime) : normal);
    if (!logger.ready() || !velkor.listening) {
        std::printf("no UDP socket on 127.0.0.1 could be had: no figures\n");
        return 1;
    }
    if (soak > 0) {
        runSoak(logger, velkor, soak);
        return 0;
    }
    std::vector<KeyerUnderTest> keyers{
        {"velkor", velkor.listener.port(),
         [&](std::int64_t from) { return keyChangesOf(velkor.port.writes(), from); },
         [&] { return velkor.abortReadAt; }}};
    std::printf("Velkor listens on 127.0.0.1:%u in this process\n", velkor.listener.port());

    std::unique_ptr<KeyingDaemon> daemon;
    if (const std::string program = KeyingDaemon::onPath(); program.empty()) {
        std::printf("%s is not on the PATH (apt-get install cwdaemon): Velkor's figures alone\n",
                    KeyingDaemon::Program);
    } else if (!(daemon = KeyingDaemon::start(program))) {
        std::printf("%s could not be started: Velkor's figures alone\n", program.c_str());
    } else {
        // It listens once it logs a request.
        for (int attempt = 0; attempt < 50 && daemon->requests() == 0; ++attempt) {
            logger.send(daemon->port(), speedRequest(ExchangeWpm));
            daemon->waitForRequests(1, std::chrono::milliseconds(100));
        }
        if (daemon->requests() == 0) {
            std::printf("%s did not answer on port %u: Velkor's figures alone\n", program.c_str(), daemon->port());
            daemon.reset();
        } else {
            std::printf("%s keys on 127.0.0.1:%u as a child (null device and sound system); its key changes\n"
                        "are stamped as its debug lines are read from its standard output, so they carry the\n"
                        "pipe's latency\n",
                        program.c_str(), daemon->port());
            keyers.push_back({KeyingDaemon::Program, daemon->port(),
                              [&](std::int64_t from) { return daemon->changesSince(from); },
                              [&] { return daemon->abortReadAt(); }});
        }
    }
    std::fflush(stdout);

    measureExchange(logger, velkor, daemon.get(), keyers);
    std::fflush(stdout);
    measureAborts(logger, velkor, keyers);
    std::fflush(stdout);
    measureMemory(logger, velkor, daemon.get());
    return 0;
}

// The Morse reader on an arbitrary input signal. Each input byte is one read of the port's
// status register: bit 7 the level (set for a mark), the low six bits how long since the read
// before, from 4 to about a million samples, so that dits, dahs, gaps and the no-response
// timeout all lie within reach. Once the bytes are used up the input stays at space. The
// reader ticks as the timer would until the silence has ended its word, then Stop is clicked:
// the mode must be back to idle, the key line up, the recording closed with its closing line,
// and no error reported on the way.

#include "CoreRig.h"
#include "FuzzCheck.h"
#include "codes/DecodeTable.h"
#include "errors/ErrorReporter.h"
#include "reader/Reader.h"
#include "widgets/ColourLabel.h"
#include "widgets/ErrorControls.h"
#include "windows/ErrorWindow.h"

#include <QTimer>
#include <cstdint>
#include <memory>

namespace {

// The bytes as reads of the input, each moving the clock on by its stretch.
class FuzzedInput : public VirtualInput {
public:
    void play(const std::uint8_t* data, std::size_t size)
    {
        data_ = data;
        size_ = size;
        next_ = 0;
    }

    bool readMark(std::uint8_t) override
    {
        if (isUsedUp()) {
            clock->nanoseconds += SilenceStep * Reader::SampleNanoseconds;
            return false;
        }
        const std::uint8_t byte = data_[next_++];
        const std::int64_t steps = (byte & 0x3F) + 1;
        clock->nanoseconds += 4 * steps * steps * steps * Reader::SampleNanoseconds;
        return (byte & 0x80) != 0;
    }

    bool isUsedUp() const { return next_ >= size_; }

    FakeClock* clock = nullptr;

private:
    // A tenth of a second of space per read once the signal has ended.
    static constexpr std::int64_t SilenceStep = 40'000;

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t next_ = 0;
};

// The reader as the program wires it, on the core rig, with the decode table and thresholds
// a start-up leaves. Built once (windows per input would be slow) and returned to that state
// for each input.
struct ReaderOnFuzz {
    ReaderOnFuzz() : ReaderOnFuzz(std::make_unique<FuzzedInput>()) {}

    explicit ReaderOnFuzz(std::unique_ptr<FuzzedInput> owned) : input(*owned), rig(std::move(owned))
    {
        input.clock = &rig.clock;
        FillDecodeLevels(rig.state);
        BuildDecodeTable(rig.state);
        rig.state.RxShortestMark = 100000;
        rig.state.RxDahThreshold = 200000;
        rig.state.RxLetterThreshold = 200000;
        rig.state.RxWordThreshold = 700000;
        rig.stopHandler.setBeforeClosingRecording([this] { reader.RecordPendingWord(); });
        started = rig.state;
    }

    void play(const std::uint8_t* data, std::size_t size)
    {
        rig.state = started;
        rig.files.files.clear();
        errorWindow.controls().VelkorShowError->hide();
        input.play(data, size);
    }

    FuzzedInput& input; // owned by the rig's port
    CoreRig rig;
    ErrorWindow errorWindow;
    ErrorReporter errorReporter{rig.state, errorWindow.controls(), rig.controls, rig.desktop};
    Reader reader{rig.state,         rig.controls, rig.port,      rig.clock,      rig.desktop, rig.guard,
                  rig.activityFiles, rig.files,    errorReporter, rig.stopHandler};
    Velkor1 started;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ReaderOnFuzz fuzz;
    fuzz.play(data, size);
    CoreRig& rig = fuzz.rig;
    fuzz.reader.ReadMorse_Click();
    require(rig.state.Mode == Modes::Reading, "reading did not start");

    // Every byte moves the clock on by at most 2.6 s, a tick hands back after 25 ms.
    const std::size_t tickLimit = 110 * size + 1000;
    for (std::size_t tick = 0; tick < tickLimit && rig.state.Mode == Modes::Reading; ++tick) {
        fuzz.reader.ReadingStep();
        if (fuzz.input.isUsedUp() && rig.state.RxSpaceCount > rig.state.RxWordThreshold)
            break;
    }
    require(rig.state.Mode != Modes::Reading || fuzz.input.isUsedUp(), "the reader stopped reading its input");

    fuzz.errorReporter.trap([] { fuzz.rig.stopHandler.StopIt_Click(); });

    require(!fuzz.errorWindow.controls().VelkorShowError->isVisible(), "an error was reported",
            fuzz.errorWindow.controls().Label3->text());
    require(rig.state.Mode == Modes::Idle, "the mode is not back to idle", QString::number(rig.state.Mode));
    require(!rig.controls.Timer1->isActive(), "the timer still runs");
    std::int64_t lastData = -1;
    for (const PortWrite& write : rig.port.writes())
        if (write.address == rig.state.PortData)
            lastData = write.value;
    require(lastData >= 0 && (lastData & 1) == 0, "the key line is not left up (D0 clear)");
    require(rig.files.openCount() == 0 && !rig.activityFiles.recording, "the recording is left open");
    const QByteArray recording = rig.files.contents(QStringLiteral("Velkor251203090507.txt"));
    require(recording.startsWith("Morse code received, starting 09:05:07 12-25-2003\r\n"),
            "the recording does not begin with its first line");
    require(recording.endsWith("\r\nRecording ended 09:05:07 12-25-2003\r\n"),
            "the recording does not end with its closing line");
    return 0;
}

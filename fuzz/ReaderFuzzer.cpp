// The Morse reader on an arbitrary input signal. Each input byte is a stretch of the input: bit 7
// the level (set for a mark), the low six bits how long it is held, from 4 to about a million
// samples, so that dits, dahs, gaps and the no-response timeout all lie within reach. Once the
// bytes are used up the input stays at space. The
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

// The bytes as the input's timeline, from the fake clock's time when they are given.
class FuzzedInput : public VirtualInput {
public:
    // The rig's port starts the input's timeline at the first watch, made at time 0.
    void play(const std::uint8_t* data, std::size_t size, std::int64_t now)
    {
        data_ = data;
        size_ = size;
        next_ = 0;
        stretchEnd_ = now;
    }

    std::optional<InputEdge> nextChange() override
    {
        while (next_ < size_) {
            const std::uint8_t byte = data_[next_++];
            const std::int64_t steps = (byte & 0x3F) + 1;
            const std::int64_t start = stretchEnd_;
            stretchEnd_ += 4 * steps * steps * steps * Reader::SampleNanoseconds;
            const bool mark = (byte & 0x80) != 0;
            if (mark != level_) {
                level_ = mark;
                return InputEdge{start, mark};
            }
        }
        if (level_) {
            level_ = false;
            return InputEdge{stretchEnd_, false};
        }
        return std::nullopt;
    }

    bool isUsedUpBy(std::int64_t now) const { return next_ >= size_ && now >= stretchEnd_; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t next_ = 0;
    std::int64_t stretchEnd_ = 0;
    bool level_ = false;
};

// The reader as the program wires it, on the core rig, with the decode table and thresholds
// a start-up leaves. Built once (windows per input would be slow) and returned to that state
// for each input.
struct ReaderOnFuzz {
    ReaderOnFuzz() : ReaderOnFuzz(std::make_unique<FuzzedInput>()) {}

    explicit ReaderOnFuzz(std::unique_ptr<FuzzedInput> owned) : input(*owned), rig(std::move(owned))
    {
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
        input.play(data, size, rig.clock.nanoseconds);
    }

    FuzzedInput& input; // owned by the rig's port
    CoreRig rig;
    ErrorWindow errorWindow;
    ErrorReporter errorReporter{rig.errorNote, rig.state, errorWindow.controls(), rig.controls, rig.desktop};
    Reader reader{{rig.state, rig.state, rig.state, rig.state, rig.state, rig.state, rig.errorNote},
                  rig.controls,
                  rig.port,
                  rig.clock,
                  rig.desktop,
                  rig.guard,
                  rig.activityFiles,
                  rig.files,
                  errorReporter,
                  rig.stopHandler};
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

    // Every byte lasts at most 2.6 s, a tick hands back after 25 ms.
    const std::size_t tickLimit = 110 * size + 1000;
    const auto usedUp = [] { return fuzz.input.isUsedUpBy(fuzz.rig.clock.nanoseconds); };
    for (std::size_t tick = 0; tick < tickLimit && rig.state.Mode == Modes::Reading; ++tick) {
        fuzz.reader.ReadingStep();
        if (usedUp() && rig.state.RxSpaceCount > rig.state.RxWordThreshold)
            break;
    }
    require(rig.state.Mode != Modes::Reading || usedUp(), "the reader stopped reading its input");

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

// Network keying on any sequence of datagrams, as loggers could send them. The input is a run of
// chunks, each a length byte and that many bytes of a datagram (a length of 255 repeats its bytes
// 256 times, so that datagrams near the largest UDP carries are reached). Each datagram goes
// through the parser, the queue and the keying on the virtual unit, and the keying has a few
// turns of the event loop after it. Then a logger resets and aborts. What must hold: everything
// held stays within its bounds at every step, every reply ends in CR LF and is no longer than a
// datagram, and after the abort the session has ended with the key line and PTT up.

#include "CoreRig.h"
#include "FuzzCheck.h"
#include "errors/ErrorReporter.h"
#include "network/NetworkKeying.h"
#include "sources/TimerDispatch.h"
#include "windows/ErrorWindow.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTimer>
#include <cstdint>
#include <memory>

namespace {

constexpr int TurnsPerDatagram = 8;
constexpr int TurnsToEnd = 2000;
constexpr qsizetype LargestReply = 65535 + 3;

QByteArray escaped(const char* request)
{
    return QByteArray(1, NetworkRequest::Escape) + request;
}

// The rig is built once (windows per input would be slow) and returned to its start for each input.
struct NetworkOnFuzz {
    NetworkOnFuzz()
    {
        for (auto [character, code] : {std::pair{'E', "0"}, {'T', "1"}, {'A', "01"}, {'N', "10"}, {'5', "00000"}})
            rig.state.CodeTable[static_cast<std::size_t>(character)] = QString::fromLatin1(code);
        started = rig.state;
        startingSlider = rig.controls.HScroll1->value();
    }

    std::unique_ptr<NetworkKeying> freshKeying()
    {
        rig.state = started;
        rig.controls.HScroll1->setValue(startingSlider);
        rig.timing.HScroll1_Change();
        rig.guard.setLoggerKeying(false);
        replies.clear();
        return std::make_unique<NetworkKeying>(NetworkKeyingParts{
            rig.state, rig.state, rig.state, rig.controls, rig.keyer, rig.sendingView, dispatch, rig.stopHandler, rig.guard,
            errorReporter, rig.clock,
            [](std::optional<int>) { return true; },
            [this](const QByteArray& reply, const ReplyTarget&) { replies << reply; }, [](const QString&) {}});
    }

    CoreRig rig;
    ErrorWindow errorWindow;
    ErrorReporter errorReporter{rig.errorNote, rig.state, errorWindow.controls(), rig.controls, rig.desktop};
    TimerDispatch dispatch{rig.state, *rig.controls.Timer1, rig.keyer, errorReporter};
    QMetaObject::Connection ticks =
        QObject::connect(rig.controls.Timer1, &QTimer::timeout, [this] { dispatch.Timer1_Timer(); });
    Velkor1 started;
    int startingSlider = 0;
    QList<QByteArray> replies;
};

void requireBounded(const NetworkKeying& keying)
{
    require(keying.queue().heldBytes() <= NetworkQueue::ByteBound, "more than the byte bound is held",
            QString::number(keying.queue().heldBytes()));
    require(keying.queue().waiting() <= NetworkQueue::TextBound, "more than the text bound waits",
            QString::number(keying.queue().waiting()));
}

void turns(int count)
{
    for (int turn = 0; turn < count; ++turn)
        QCoreApplication::processEvents();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static NetworkOnFuzz fuzz;
    std::unique_ptr<NetworkKeying> keying = fuzz.freshKeying();
    const std::size_t writesBefore = fuzz.rig.port.writes().size();

    for (std::size_t at = 0; at < size;) {
        const std::size_t length = data[at++];
        const std::size_t taken = std::min(length, size - at);
        QByteArray datagram(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(taken));
        at += taken;
        if (length == 255)
            datagram = datagram.repeated(256);
        keying->receive(datagram, ReplyTarget{});
        requireBounded(*keying);
        turns(TurnsPerDatagram);
        requireBounded(*keying);
    }

    keying->receive(escaped("0"), ReplyTarget{}); // word mode off, so that the abort is taken
    keying->receive(escaped("4"), ReplyTarget{});
    for (int turn = 0; turn < TurnsToEnd && (keying->sending() || fuzz.rig.state.Mode != Modes::Idle); ++turn)
        turns(1);

    require(!keying->sending() && keying->queue().empty(), "the abort left a session or text");
    require(fuzz.rig.state.Mode == Modes::Idle, "the mode is not back to idle", QString::number(fuzz.rig.state.Mode));
    const auto& writes = fuzz.rig.port.writes();
    if (writes.size() > writesBefore)
        require(writes.back().value == 0, "the key line or PTT is left down", QString::number(writes.back().value));
    for (const QByteArray& reply : fuzz.replies)
        require(reply.endsWith("\r\n") && reply.size() <= LargestReply, "a reply is not well-formed",
                QString::fromLatin1(reply.left(80).toHex()));
    return 0;
}

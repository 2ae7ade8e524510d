#pragma once

#include "CoreRig.h"
#include "errors/ErrorReporter.h"
#include "network/NetworkKeying.h"
#include "network/NetworkListener.h"
#include "sources/TimerDispatch.h"
#include "platform/port/common/PortIo.h"
#include "windows/ErrorWindow.h"

#include <QStringList>
#include <QUdpSocket>
#include <functional>
#include <optional>
#include <vector>

// The rig's port, with a look at every write: a test acts in the middle of a transmission
// from here (by posting what a user or logger would do, never re-entering the keyer).
class WatchedPort : public PortIo {
public:
    explicit WatchedPort(PortIo& port) : port_(port) {}
    void Out32(std::int16_t address, std::int16_t value) override
    {
        port_.Out32(address, value);
        ++writes;
        if (onWrite)
            onWrite(writes);
    }
    std::int16_t Inp32(std::int16_t address) override { return port_.Inp32(address); }
    void keyUpEverywhere() override { port_.keyUpEverywhere(); }

    int writes = 0;
    std::function<void(int writes)> onWrite;

private:
    PortIo& port_;
};

// Network keying on the rig as the program wires it (the slider's change, Stop, replies through
// the listener), listening on an ephemeral port of 127.0.0.1, with a logger's socket beside it.
// The rig's code table holds E, T, A, N and the space-less codes the tests key.
class NetworkRig {
public:
    NetworkRig();

    // Sends a datagram as a logger does and waits until the listener has handed it on.
    void send(const QByteArray& datagram);
    // Runs the event loop until the keying has returned to idle with nothing waiting.
    bool waitUntilIdle();
    // Runs the event loop without pause (the keying's turns follow each other at once on the
    // fake clock) until the condition holds; false after 5 s of real time.
    static bool spinUntil(const std::function<bool()>& condition);
    // The keyed writes as Morse at the unit given, or at the slider's.
    std::string keyed(std::int64_t unitNanoseconds = 0) const;
    // The writes from the first, as value@ms since it (the key line and PTT as written).
    std::string timeline(std::size_t fromWrite = 0) const;
    // Key-down writes so far.
    int keyDowns() const;
    // The replies the logger has received so far.
    QList<QByteArray> replies();

    CoreRig rig;
    WatchedPort port{rig.port};
    InlineKeying keyingAtOnce{port, rig.clock};
    Keyer keyer{{rig.state, rig.state, rig.state}, keyingAtOnce, rig.clock, rig.sendingView};
    StopHandler stopHandler{{rig.state, rig.state, rig.state, rig.state}, rig.controls, rig.activityFiles, port, rig.clock, keyingAtOnce, rig.guard};
    ErrorWindow errorWindow;
    ErrorReporter errors{rig.errorNote, rig.state, errorWindow.controls(), rig.controls, rig.desktop};
    TimerDispatch dispatch{rig.state, *rig.controls.Timer1, keyer, errors};
    std::vector<std::optional<int>> pitches;
    bool sidetoneOn = true;
    QStringList said;
    NetworkKeying keying;
    int received = 0;
    // The fake clock's time as each datagram was handed on.
    std::vector<std::int64_t> receivedAt;
    NetworkListener listener;
    QUdpSocket logger;
};

QByteArray escaped(const char* request);

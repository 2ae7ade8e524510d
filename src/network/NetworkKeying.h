#pragma once

#include "network/LoggerLine.h"
#include "network/LoggerSpeed.h"
#include "network/NetworkQueue.h"
#include "network/NetworkRequest.h"
#include "network/NoiseLimiter.h"
#include "platform/runtime/LineSink.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class BusyGuard;
class Clock;
class ErrorReporter;
class Keyer;
class PortIo;
class StopHandler;
struct MainControls;
struct Velkor1;

// The sidetone's pitch as the network sets it: Hz (0 silences it), or nothing for the pitch
// Velkor started with. False when there is no sidetone.
using SidetonePitch = std::function<bool(std::optional<int> hz)>;
// Sends a reply datagram.
using ReplySender = std::function<void(const QByteArray& datagram, const ReplyTarget& to)>;

// What network keying works with.
struct NetworkKeyingParts {
    Velkor1& state;
    MainControls& controls;
    Keyer& keyer;
    StopHandler& stop;
    BusyGuard& guard;
    ErrorReporter& errors;
    PortIo& port;
    Clock& clock;
    SidetonePitch pitch;
    ReplySender sendReply;
    LineSink say;
};

// Keys what loggers send. Text received while Velkor is idle starts a session that looks as
// typed text does (the keyboard-text mode, its button lit, the word-rate labels, each character
// shown in the display box as it is keyed); texts that arrive while it is keyed, or within a
// word space after it, go on in the same session, and typed keys are refused meanwhile. The
// line is keyed step by step in short waits, so the window stays free and an abort or Stop puts
// the key up at once. Text received while another mode runs, or while the keyer still finishes
// the step a Stop let end, waits in the bounded queue until Velkor is idle again. Speed (also
// "+" and "-" in a text), tone, abort, word mode, weighting, PTT and its delay, reset and
// replies are honoured; the rest are ignored with a line on standard error, at most one of a
// kind a second.
class NetworkKeying : public QObject {
    Q_OBJECT
public:
    // How often Velkor looks for the end of another mode while text waits for it.
    static constexpr int IdleCheckMilliseconds = 50;
    // How long the window is held in one wait while keying, as a rule (a key change due less
    // than LoggerLine::EndMargin later is waited for in the same turn).
    static constexpr std::int64_t WaitSliceNanoseconds = 5'000'000;
    static inline const QByteArray BreakReply = QByteArrayLiteral("break\r\n");

    explicit NetworkKeying(NetworkKeyingParts parts);

    void receive(const QByteArray& datagram, const ReplyTarget& from);
    // The user's Stop: what is held is dropped (the Stop handler ends the mode itself).
    void StopIt_Click();
    // The speed slider's change.
    void HScroll1_Change() { speed_.sliderChanged(); }

    bool sending() const { return inSession_; }
    const NetworkQueue& queue() const { return queue_; }

private:
    void queueText(const NetworkRequest& request, const ReplyTarget& from);
    void holdReply(const NetworkRequest& request, const ReplyTarget& from);
    void setTone(std::optional<int> hz);
    void setPtt(bool on);
    void abort();
    void reset();
    void ignored(const NetworkRequest& request, const QByteArray& head);

    void wake();
    void turn();
    void begin();
    void keyWhatIsDue();
    void fillLine();
    void keyByte(char byte);
    void keyCharacter(const QString& code);
    void show(char byte);
    void endOfText();
    // Drops everything held, and answers "break" to each logger that waited for a reply.
    void dropAll();
    void finish();
    void ended();

    NetworkKeyingParts parts_;
    NoiseLimiter noise_;
    LoggerSpeed speed_;
    LoggerLine line_;
    NetworkQueue queue_;
    QTimer tick_;
    bool inSession_ = false;
    bool wordMode_ = false;
    bool pttHeld_ = false;
    int pttDelayMs_ = 0;
    int shownCharacters_ = 0;
};

#pragma once

#include "core/KeyedItem.h"
#include "core/KeyingSource.h"
#include "network/LoggerSpeed.h"
#include "network/NetworkQueue.h"
#include "network/NetworkRequest.h"
#include "network/NoiseLimiter.h"
#include "platform/runtime/LineSink.h"

#include <QObject>

#include <functional>
#include <optional>

class BusyGuard;
class Clock;
class ErrorReporter;
class Keyer;
class SendingView;
class StopHandler;
class TimerDispatch;
struct ActivityPart;
struct CodesPart;
struct MainControls;
struct PalettePart;

// The sidetone's pitch as the network sets it: Hz (0 silences it), or nothing for the pitch
// Velkor started with. False when there is no sidetone.
using SidetonePitch = std::function<bool(std::optional<int> hz)>;
// Sends a reply datagram.
using ReplySender = std::function<void(const QByteArray& datagram, const ReplyTarget& to)>;

// What network keying works with.
struct NetworkKeyingParts {
    const ActivityPart& activity;
    const CodesPart& codes;
    const PalettePart& palette;
    MainControls& controls;
    Keyer& keyer;
    SendingView& view;
    TimerDispatch& dispatch;
    StopHandler& stop;
    BusyGuard& guard;
    ErrorReporter& errors;
    Clock& clock;
    SidetonePitch pitch;
    ReplySender sendReply;
    LineSink say;
};

// Keys what loggers send. Text received while Velkor is idle starts a session that looks as
// typed text does (the keyboard-text mode, its button lit, the word-rate labels, each character
// shown in the display box as it is keyed); texts that arrive while it is keyed, or within a
// word space after it, go on in the same session, and typed keys are refused meanwhile. Each
// tick of the timer hands the keyer the next character or space with the logger's timing and
// PTT, as every source does; an abort or Stop cuts it short and puts the key up at once.
// Text received while another mode runs waits in the bounded queue until Velkor is idle
// again, and is keyed after the key-up of a step that Stop let end. Speed (also
// "+" and "-" in a text), tone, abort, word mode, weighting, PTT and its delay, reset and
// replies are honoured; the rest are ignored with a line on standard error, at most one of a
// kind a second.
class NetworkKeying : public QObject, public KeyingSource {
    Q_OBJECT
public:
    static inline const QByteArray BreakReply = QByteArrayLiteral("break\r\n");

    explicit NetworkKeying(NetworkKeyingParts parts);
    ~NetworkKeying() override;
    NetworkKeying(const NetworkKeying&) = delete;
    NetworkKeying& operator=(const NetworkKeying&) = delete;

    void receive(const QByteArray& datagram, const ReplyTarget& from);
    // The user's Stop: what is held is dropped (the Stop handler ends the mode itself).
    void StopIt_Click();
    // The speed slider's change.
    void HScroll1_Change() { speed_.sliderChanged(); }

    bool sending() const { return inSession_; }
    const NetworkQueue& queue() const { return queue_; }

    // One tick of the session: the next character or space handed to the keyer, a reply once
    // its text is keyed, or the session's end a word space after the last.
    void keyNext() override;
    // A failed step drops what is held and ends the session.
    void keyingFailed() override;

private:
    void queueText(const NetworkRequest& request, const ReplyTarget& from);
    void holdReply(const NetworkRequest& request, const ReplyTarget& from);
    void setTone(std::optional<int> hz);
    void setPtt(bool on);
    void abort();
    void reset();
    void ignored(const NetworkRequest& request, const QByteArray& head);

    // Starts a session for what is held when Velkor is idle; a session that runs takes it on
    // its ticks.
    void wake();
    void begin();
    // Hands the keyer the byte's character or space; false for a byte that keys nothing.
    bool keyByte(char byte);
    // The logger's timing with PTT as it stands on the line.
    LineTiming lineTiming() const;
    void setLinePtt(bool up);
    bool lineAtRest();
    void show(char byte);
    void endOfText();
    // Drops everything held, and answers "break" to each logger that waited for a reply.
    void dropAll();
    void finish();
    void ended();

    NetworkKeyingParts parts_;
    NoiseLimiter noise_;
    LoggerSpeed speed_;
    NetworkQueue queue_;
    bool inSession_ = false;
    // PTT as the steps handed to the keyer leave it.
    bool linePtt_ = false;
    bool wordMode_ = false;
    bool pttHeld_ = false;
    int pttDelayMs_ = 0;
    int shownCharacters_ = 0;
};

#pragma once

#include "network/NetworkQueue.h"
#include "network/NetworkRequest.h"
#include "platform/runtime/LineSink.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class ErrorReporter;
class Keyer;
class StopHandler;
struct MainControls;
struct Velkor1;

// The sidetone's pitch as the network sets it: Hz (0 silences it), or nothing for the pitch
// Velkor started with. False when there is no sidetone.
using SidetonePitch = std::function<bool(std::optional<int> hz)>;
// Sends a reply datagram.
using ReplySender = std::function<void(const QByteArray& datagram, const ReplyTarget& to)>;

// Keys what loggers send. Text received while Velkor is idle is keyed as typed text is: the
// keyboard-text mode with its look and word-rate labels, each character shown in the display
// box as it is keyed (one per tick of a timer, so the window is handed back between
// characters), a character without a code keyed as a word space; then Velkor returns to idle.
// Text received while another mode runs waits in the bounded queue until Velkor is idle again.
// The user's Stop empties the queue. Speed, tone, abort, word mode, weighting, reset and the
// reply request are honoured; the rest are ignored with a line on standard error.
class NetworkKeying : public QObject {
    Q_OBJECT
public:
    // How often Velkor looks for the end of another mode while text waits for it.
    static constexpr int IdleCheckMilliseconds = 50;

    NetworkKeying(Velkor1& state, MainControls& controls, Keyer& keyer, StopHandler& stop, ErrorReporter& errors,
                  SidetonePitch pitch, ReplySender sendReply, LineSink say);

    void receive(const QByteArray& datagram, const ReplyTarget& from);
    // The user's Stop: the text waiting is dropped (the Stop handler ends the mode itself).
    void StopIt_Click();

    bool sending() const { return sending_; }
    const NetworkQueue& queue() const { return queue_; }

private:
    void queueText(const NetworkRequest& request, const ReplyTarget& from);
    void setSpeed(int wpm);
    void setTone(std::optional<int> hz);
    void abort();
    void reset();
    void tick();
    void begin();
    void keyNext();
    void keyCharacter(char byte);
    void finish();
    void ended();

    Velkor1& state_;
    MainControls& controls_;
    Keyer& keyer_;
    StopHandler& stop_;
    ErrorReporter& errors_;
    SidetonePitch pitch_;
    ReplySender sendReply_;
    LineSink say_;
    NetworkQueue queue_;
    QTimer tick_;
    bool sending_ = false;
    bool wordMode_ = false;
    // Said once for a run of refusals, so that a flood does not flood standard error.
    bool refusing_ = false;
    std::optional<QByteArray> pendingReply_;
    ReplyTarget pendingReplyTo_;
    // The slider as the user left it, before the network first changed it; Reset goes back to it.
    std::optional<int> userSpeedSetting_;
    int shownCharacters_ = 0;
};

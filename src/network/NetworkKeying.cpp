#include "network/NetworkKeying.h"

#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/StopHandler.h"
#include "core/RecordParts.h"
#include "core/SendingView.h"
#include "errors/ErrorReporter.h"
#include "platform/port/common/PortIo.h"
#include "platform/system/Clock.h"
#include "sources/TimerDispatch.h"
#include "sources/UpperCase.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QTimer>

#include <utility>

namespace {

using Kind = NetworkRequest::Kind;

const QByteArray LineEnd = QByteArrayLiteral("\r\n");
constexpr std::int64_t NanosecondsPerMillisecond = 1'000'000;

} // namespace

NetworkKeying::NetworkKeying(NetworkKeyingParts parts)
    : parts_(std::move(parts)), noise_(parts_.clock, parts_.say), speed_(*parts_.controls.HScroll1)
{
    // Text held while another mode ran is keyed once the handler that ended it has finished;
    // a wake posted to this object is dropped with it.
    parts_.guard.setWhenIdle([this] { QTimer::singleShot(0, this, [this] { wake(); }); });
}

NetworkKeying::~NetworkKeying()
{
    parts_.guard.setWhenIdle({});
}

void NetworkKeying::receive(const QByteArray& datagram, const ReplyTarget& from)
{
    const NetworkRequest request = parseDatagram(datagram);
    switch (request.kind) {
    case Kind::Text:
        queueText(request, from);
        break;
    case Kind::Reset:
        reset();
        break;
    case Kind::Speed:
        speed_.setWpm(request.value);
        break;
    case Kind::Tone:
        setTone(request.value);
        break;
    case Kind::Abort:
        abort();
        break;
    case Kind::Exit:
        noise_.say(QStringLiteral("exit"),
                   QStringLiteral("velkor: a logger asked Velkor to exit; it closes only from its window"));
        break;
    case Kind::WordMode:
        wordMode_ = true;
        break;
    case Kind::Weighting:
        speed_.setWeighting(request.value);
        break;
    case Kind::Reply:
        holdReply(request, from);
        break;
    case Kind::Ptt:
        setPtt(request.value == 1);
        break;
    case Kind::PttDelay:
        pttDelayMs_ = request.value;
        break;
    case Kind::Unsupported:
    case Kind::Invalid:
        ignored(request, datagram.left(2));
        break;
    }
}

void NetworkKeying::ignored(const NetworkRequest& request, const QByteArray& head)
{
    // Each request letter is a kind of its own.
    const QString kind = QString::fromLatin1(head.toHex());
    if (request.kind == Kind::Unsupported)
        noise_.say(kind, QStringLiteral("velkor: network request ignored: Velkor has no %1").arg(request.why));
    else
        noise_.say(kind, QStringLiteral("velkor: network request ignored: ") + request.why);
}

void NetworkKeying::queueText(const NetworkRequest& request, const ReplyTarget& from)
{
    NetworkMessage message{request.text, std::nullopt, from};
    // A reply request serves the one text that follows it, kept or not.
    const std::optional<HeldReply> held = queue_.takeHeldReply();
    if (request.echo)
        message.reply = request.text + LineEnd;
    else if (held)
        message = NetworkMessage{request.text, QByteArrayLiteral("h") + held->text + LineEnd, held->to};
    if (message.text.isEmpty() && !message.reply)
        return;
    QString refusal = parts_.guard.keyingRefusal();
    if (refusal.isEmpty() && !queue_.push(message))
        refusal = QStringLiteral("at most %1 characters and %2 bytes in all are held from loggers, and %3 "
                                 "characters and %4 bytes are held")
                      .arg(NetworkQueue::TextBound)
                      .arg(NetworkQueue::ByteBound)
                      .arg(queue_.waiting())
                      .arg(queue_.heldBytes());
    if (refusal.isEmpty()) {
        wake();
        return;
    }
    noise_.say(QStringLiteral("refused text"),
               QStringLiteral("velkor: network text of %1 characters refused: %2")
                   .arg(request.text.size())
                   .arg(refusal.replace(QStringLiteral("\r\r"), QStringLiteral(" "))));
    // The logger waits for its reply: it hears that the text was not keyed.
    if (message.reply)
        parts_.sendReply(BreakReply, message.replyTo);
}

void NetworkKeying::holdReply(const NetworkRequest& request, const ReplyTarget& from)
{
    if (queue_.holdReply(HeldReply{request.text, from}))
        return;
    noise_.say(QStringLiteral("refused reply"),
               QStringLiteral("velkor: network reply request of %1 bytes refused: at most %2 bytes in all are "
                              "held from loggers")
                   .arg(request.text.size())
                   .arg(NetworkQueue::ByteBound));
    // The logger would wait for that reply for ever: it hears now that none will come.
    parts_.sendReply(BreakReply, from);
}

void NetworkKeying::setTone(std::optional<int> hz)
{
    if (!parts_.pitch || !parts_.pitch(hz))
        noise_.say(QStringLiteral("tone"),
                   QStringLiteral("velkor: network tone request ignored: no sidetone is on (VELKOR_SIDETONE)"));
}

void NetworkKeying::setPtt(bool on)
{
    if (on && !inSession_ && parts_.activity.Mode != Modes::Idle) {
        noise_.say(QStringLiteral("ptt busy"),
                   QStringLiteral("velkor: network PTT request ignored: Velkor is busy with an activity of its own"));
        return;
    }
    pttHeld_ = on;
    // PTT put up for a text's keying stays up until the text has been keyed.
    if (inSession_ && (on || (lineAtRest() && queue_.empty())))
        setLinePtt(on);
    wake();
}

void NetworkKeying::abort()
{
    if (wordMode_) {
        noise_.say(QStringLiteral("abort"), QStringLiteral("velkor: network abort ignored: word mode is on"));
        return;
    }
    dropAll();
    if (inSession_)
        parts_.errors.trap([this] { finish(); });
}

void NetworkKeying::reset()
{
    wordMode_ = false;
    queue_.takeHeldReply();
    speed_.reset();
    pttDelayMs_ = 0;
    if (parts_.pitch)
        parts_.pitch(std::nullopt);
}

void NetworkKeying::StopIt_Click()
{
    // A logger's text stops in the middle of a mark, as an abort does.
    if (inSession_)
        parts_.keyer.cutShort();
    if (!queue_.empty())
        parts_.say(QStringLiteral("velkor: Stop dropped %1 characters of network text").arg(queue_.waiting()));
    dropAll();
    ended();
}

void NetworkKeying::dropAll()
{
    for (const ReplyTarget& to : queue_.clear())
        parts_.sendReply(BreakReply, to);
    pttHeld_ = false;
}

void NetworkKeying::wake()
{
    if (inSession_) {
        // A session that waited for the logger's PTT ticks again.
        parts_.dispatch.drive(*this);
        return;
    }
    // Another mode runs: the busy guard wakes this again once it has ended.
    if ((queue_.empty() && !pttHeld_) || parts_.activity.Mode != Modes::Idle)
        return;
    parts_.errors.trap([this] { begin(); }, [this] { keyingFailed(); });
}

void NetworkKeying::begin()
{
    parts_.guard.enterMode(Modes::KeyboardText);
    parts_.controls.Text1->clear();
    shownCharacters_ = 0;
    parts_.view.BeginSession();
    parts_.controls.TextKey->setBackColour(parts_.palette.ColourSelected);
    parts_.guard.setLoggerKeying(true);
    inSession_ = true;
    parts_.dispatch.drive(*this);
}

void NetworkKeying::keyNext()
{
    // PTT the logger holds is up before anything of its text is keyed, however close behind
    // the request the text came.
    if (pttHeld_)
        setLinePtt(true);
    while (!queue_.empty()) {
        if (queue_.frontHasMore()) {
            if (keyByte(queue_.takeCharacter()))
                return;
            continue;
        }
        // The reply goes once the text's last key-up has been written.
        if (parts_.keyer.keying())
            return;
        const NetworkMessage& keyed = queue_.front();
        if (keyed.reply)
            parts_.sendReply(*keyed.reply, keyed.replyTo);
        queue_.popFront();
    }
    endOfText();
}

void NetworkKeying::keyingFailed()
{
    dropAll();
    ended();
    if (parts_.activity.Mode == Modes::KeyboardText)
        parts_.stop.StopIt_Click();
}

LineTiming NetworkKeying::lineTiming() const
{
    const LoggerTiming timing = speed_.timing();
    return LineTiming{timing.dit(), timing.dah(), timing.elementGap(), timing.letterRest(), timing.wordSpace(),
                      linePtt_, 0};
}

bool NetworkKeying::keyByte(char byte)
{
    switch (byte) {
    case '+':
        speed_.changeWpm(LoggerSpeed::MarkStepWpm);
        return false;
    case '-':
        speed_.changeWpm(-LoggerSpeed::MarkStepWpm);
        return false;
    case '~':
        parts_.keyer.send(KeyedItem::silenceOf(speed_.timing().halfSpace(), lineTiming()));
        return true;
    default:
        break;
    }
    show(byte);
    const int charCode = upperCaseLatin1(QString(QChar::fromLatin1(byte))).at(0).unicode();
    LineTiming timing = lineTiming();
    // PTT goes up its delay ahead of a text's first mark.
    if (pttDelayMs_ > 0 && !linePtt_ && !parts_.codes.CodeTable.at(static_cast<std::size_t>(charCode)).isEmpty()) {
        timing.pttLead = pttDelayMs_ * NanosecondsPerMillisecond;
        timing.ptt = true;
        linePtt_ = true;
    }
    parts_.keyer.send(KeyedItem::textCharacter(charCode, timing));
    return true;
}

void NetworkKeying::setLinePtt(bool up)
{
    if (linePtt_ == up)
        return;
    linePtt_ = up;
    parts_.keyer.writeAtOnce(up ? PttBit : 0);
}

bool NetworkKeying::lineAtRest()
{
    return !parts_.keyer.keying() && parts_.clock.monotonicNanoseconds() >= parts_.keyer.silenceEnds();
}

void NetworkKeying::show(char byte)
{
    // The box shows one line of bounded length; a long stream starts it afresh. A control
    // character (a line end among them) shows as a blank.
    if (shownCharacters_ >= DisplayBox::LongestShownLine) {
        parts_.controls.Text1->clear();
        shownCharacters_ = 0;
    }
    parts_.controls.Text1->appendText(static_cast<unsigned char>(byte) < 32 ? QStringLiteral(" ")
                                                                              : QString(QChar::fromLatin1(byte)));
    ++shownCharacters_;
    parts_.controls.Text1->repaintNow();
}

void NetworkKeying::endOfText()
{
    if (parts_.keyer.keying())
        return;
    // PTT put up for the text drops as its last silence ends: a write the keying thread makes at
    // that deadline, as it makes every other. PTT the logger holds stays, and so does the
    // session, until the logger lets it go.
    if (linePtt_ != pttHeld_) {
        linePtt_ = pttHeld_;
        parts_.keyer.send(KeyedItem::silenceOf(0, lineTiming()));
        return;
    }
    if (pttHeld_) {
        parts_.controls.Timer1->stop();
        return;
    }
    // Text that comes within a word space of the last silence goes on in the same session; the
    // timer's next tick looks again, and the window's thread never waits here.
    const std::int64_t sessionEnds = parts_.keyer.silenceEnds() + speed_.timing().wordSpace();
    if (parts_.clock.monotonicNanoseconds() >= sessionEnds)
        finish();
}

void NetworkKeying::finish()
{
    parts_.keyer.cutShort();
    ended();
    parts_.stop.StopIt_Click();
}

void NetworkKeying::ended()
{
    inSession_ = false;
    parts_.guard.setLoggerKeying(false);
    linePtt_ = false;
}

#include "network/NetworkKeying.h"

#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/StopHandler.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "platform/system/Clock.h"
#include "sources/UpperCase.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <algorithm>
#include <utility>

namespace {

using Kind = NetworkRequest::Kind;

const QByteArray LineEnd = QByteArrayLiteral("\r\n");
constexpr std::int64_t NanosecondsPerMillisecond = 1'000'000;

} // namespace

NetworkKeying::NetworkKeying(NetworkKeyingParts parts)
    : parts_(std::move(parts)), noise_(parts_.clock, parts_.say), speed_(*parts_.controls.HScroll1),
      line_(parts_.port, parts_.clock, parts_.state.PortData)
{
    tick_.setSingleShot(true);
    connect(&tick_, &QTimer::timeout, this, &NetworkKeying::turn);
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
    if (on && !inSession_ && parts_.state.Mode != Modes::Idle) {
        noise_.say(QStringLiteral("ptt busy"),
                   QStringLiteral("velkor: network PTT request ignored: Velkor is busy with an activity of its own"));
        return;
    }
    pttHeld_ = on;
    // PTT put up for a text's keying stays up until the text has been keyed.
    if (inSession_ && (on || (line_.atRest() && queue_.empty())))
        parts_.errors.trap([this, on] { line_.setPtt(on); });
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
    if (!tick_.isActive())
        tick_.start(0);
}

void NetworkKeying::turn()
{
    if (inSession_ && parts_.state.Mode != Modes::KeyboardText) {
        ended(); // stopped from elsewhere
        return;
    }
    if (!inSession_) {
        if (queue_.empty() && !pttHeld_)
            return;
        // A step Stop let end is still being keyed: the logger's text waits for its key-up.
        if (parts_.state.Mode != Modes::Idle || parts_.keyer.keying()) {
            tick_.start(IdleCheckMilliseconds);
            return;
        }
    }
    parts_.errors.trap(
        [this] {
            if (!inSession_)
                begin();
            keyWhatIsDue();
        },
        [this] {
            dropAll();
            ended();
            if (parts_.state.Mode == Modes::KeyboardText)
                parts_.stop.StopIt_Click();
        });
}

void NetworkKeying::begin()
{
    parts_.state.Mode = Modes::KeyboardText;
    parts_.controls.Text1->clear();
    shownCharacters_ = 0;
    parts_.keyer.BeginSession();
    parts_.controls.TextKey->setBackColour(parts_.state.ColourSelected);
    parts_.guard.setLoggerKeying(true);
    inSession_ = true;
    line_.restart();
}

void NetworkKeying::keyWhatIsDue()
{
    fillLine();
    if (line_.atRest()) {
        endOfText();
        return;
    }
    line_.advance(parts_.clock.monotonicNanoseconds() + WaitSliceNanoseconds);
    tick_.start(0);
}

void NetworkKeying::fillLine()
{
    while (!line_.hasSteps() && !queue_.empty()) {
        if (queue_.frontHasMore()) {
            keyByte(queue_.takeCharacter());
            continue;
        }
        // Its last key-up has been written.
        const NetworkMessage& keyed = queue_.front();
        if (keyed.reply)
            parts_.sendReply(*keyed.reply, keyed.replyTo);
        queue_.popFront();
    }
}

void NetworkKeying::keyByte(char byte)
{
    switch (byte) {
    case '+':
        speed_.changeWpm(LoggerSpeed::MarkStepWpm);
        return;
    case '-':
        speed_.changeWpm(-LoggerSpeed::MarkStepWpm);
        return;
    case '~':
        line_.append(LineStep{false, speed_.timing().halfSpace()});
        return;
    default:
        break;
    }
    show(byte);
    const QString character(QChar::fromLatin1(byte));
    const QString& code = parts_.state.CodeTable.at(upperCaseLatin1(character).at(0).unicode());
    if (!code.isEmpty()) {
        keyCharacter(code);
        return;
    }
    line_.append(LineStep{false, speed_.timing().wordSpace()});
    parts_.controls.Label14->hide();
}

void NetworkKeying::keyCharacter(const QString& code)
{
    const LoggerTiming timing = speed_.timing();
    if (pttDelayMs_ > 0 && !line_.pttUp())
        line_.append(LineStep{false, pttDelayMs_ * NanosecondsPerMillisecond, true, true});
    for (const QChar digit : code) {
        // Only 0 (dit) and 1 (dah) are elements; any other character keys nothing.
        if (digit != QLatin1Char('0') && digit != QLatin1Char('1'))
            continue;
        line_.append(LineStep{true, digit == QLatin1Char('0') ? timing.dit() : timing.dah(), true});
        line_.append(LineStep{false, timing.elementGap()});
    }
    line_.append(LineStep{false, timing.letterRest()});
    parts_.keyer.CountCharacter();
    parts_.keyer.MinuteTest();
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
    // PTT put up for the text drops once it is keyed; PTT the logger holds stays, and so does
    // the session, until the logger lets it go.
    line_.setPtt(pttHeld_);
    if (pttHeld_)
        return;
    const std::int64_t now = parts_.clock.monotonicNanoseconds();
    const std::int64_t sessionEnds = line_.restEnds() + speed_.timing().wordSpace();
    if (now >= sessionEnds) {
        finish();
        return;
    }
    parts_.clock.doze(std::min(sessionEnds, now + WaitSliceNanoseconds));
    tick_.start(0);
}

void NetworkKeying::finish()
{
    ended();
    parts_.stop.StopIt_Click();
}

void NetworkKeying::ended()
{
    tick_.stop();
    inSession_ = false;
    parts_.guard.setLoggerKeying(false);
    line_.forget();
}

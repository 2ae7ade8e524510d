#include "network/NetworkKeying.h"

#include "core/Keyer.h"
#include "core/StopHandler.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "sources/UpperCase.h"
#include "widgets/ColourButton.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Kind = NetworkRequest::Kind;

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// The slider counts 5 ms units: 1200 ms per WPM over a unit of slider x 5 ms.
int sliderForWpm(int wpm)
{
    return std::clamp(static_cast<int>(std::lround(240.0 / wpm)), 1, Keyer::MaxSpeedSetting);
}

} // namespace

NetworkKeying::NetworkKeying(Velkor1& state, MainControls& controls, Keyer& keyer, StopHandler& stop,
                             ErrorReporter& errors, SidetonePitch pitch, ReplySender sendReply, LineSink say)
    : state_(state), controls_(controls), keyer_(keyer), stop_(stop), errors_(errors), pitch_(std::move(pitch)),
      sendReply_(std::move(sendReply)), say_(std::move(say))
{
    connect(&tick_, &QTimer::timeout, this, &NetworkKeying::tick);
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
        setSpeed(request.value);
        break;
    case Kind::Tone:
        setTone(request.value);
        break;
    case Kind::Abort:
        abort();
        break;
    case Kind::Exit:
        say_(QStringLiteral("velkor: a logger asked Velkor to exit; it closes only from its window"));
        break;
    case Kind::WordMode:
        wordMode_ = true;
        break;
    case Kind::Weighting:
        break;
    case Kind::Reply:
        pendingReply_ = request.text;
        pendingReplyTo_ = from;
        break;
    case Kind::Unsupported:
        say_(QStringLiteral("velkor: network request ignored: Velkor has no %1").arg(request.why));
        break;
    case Kind::Invalid:
        say_(QStringLiteral("velkor: network request ignored: ") + request.why);
        break;
    }
}

void NetworkKeying::queueText(const NetworkRequest& request, const ReplyTarget& from)
{
    NetworkMessage message{request.text, std::nullopt, from};
    if (request.echo) {
        message.reply = request.text + LineEnd;
    } else if (pendingReply_) {
        message.reply = QByteArrayLiteral("h") + *pendingReply_ + LineEnd;
        message.replyTo = pendingReplyTo_;
    }
    // A reply request serves the one text that follows it, kept or not.
    pendingReply_.reset();
    if (message.text.isEmpty() && !message.reply)
        return;
    if (state_.ElementLength[0] <= 0) {
        say_(QStringLiteral("velkor: network text refused: the timing is not measured yet (Set Timing)"));
        return;
    }
    if (!queue_.push(std::move(message))) {
        if (!refusing_)
            say_(QStringLiteral("velkor: network text of %1 characters refused: at most %2 characters wait "
                                "to be keyed and %3 are waiting")
                     .arg(request.text.size())
                     .arg(NetworkQueue::Bound)
                     .arg(queue_.waiting()));
        refusing_ = true;
        return;
    }
    refusing_ = false;
    if (!sending_ && !tick_.isActive())
        tick_.start(0);
}

void NetworkKeying::setSpeed(int wpm)
{
    if (!userSpeedSetting_)
        userSpeedSetting_ = controls_.HScroll1->value();
    controls_.HScroll1->setValue(sliderForWpm(wpm));
}

void NetworkKeying::setTone(std::optional<int> hz)
{
    if (!pitch_ || !pitch_(hz))
        say_(QStringLiteral("velkor: network tone request ignored: no sidetone is on (VELKOR_SIDETONE)"));
}

void NetworkKeying::abort()
{
    if (wordMode_) {
        say_(QStringLiteral("velkor: network abort ignored: word mode is on"));
        return;
    }
    queue_.clear();
    if (sending_)
        errors_.trap([this] { finish(); });
}

void NetworkKeying::reset()
{
    wordMode_ = false;
    pendingReply_.reset();
    if (userSpeedSetting_)
        controls_.HScroll1->setValue(*userSpeedSetting_);
    userSpeedSetting_.reset();
    if (pitch_)
        pitch_(std::nullopt);
}

void NetworkKeying::StopIt_Click()
{
    if (!queue_.empty())
        say_(QStringLiteral("velkor: Stop dropped %1 characters of network text").arg(queue_.waiting()));
    queue_.clear();
    ended();
}

void NetworkKeying::ended()
{
    tick_.stop();
    sending_ = false;
}

void NetworkKeying::tick()
{
    if (!sending_) {
        if (state_.Mode != Modes::Idle) {
            tick_.start(IdleCheckMilliseconds);
            return;
        }
        if (queue_.empty()) {
            ended();
            return;
        }
    }
    errors_.trap(
        [this] {
            if (!sending_)
                begin();
            keyNext();
        },
        [this] {
            queue_.clear();
            ended();
            if (state_.Mode == Modes::KeyboardText)
                stop_.StopIt_Click();
        });
}

void NetworkKeying::begin()
{
    state_.Mode = Modes::KeyboardText;
    controls_.Text1->clear();
    shownCharacters_ = 0;
    keyer_.BeginSession();
    controls_.TextKey->setBackColour(state_.ColourSelected);
    sending_ = true;
    tick_.start(0);
}

void NetworkKeying::keyNext()
{
    if (queue_.frontHasMore())
        keyCharacter(queue_.takeCharacter());
    if (!queue_.frontHasMore()) {
        const NetworkMessage& keyed = queue_.front();
        if (keyed.reply)
            sendReply_(*keyed.reply, keyed.replyTo);
        queue_.popFront();
    }
    if (queue_.empty())
        finish();
}

void NetworkKeying::keyCharacter(char byte)
{
    const QString character(QChar::fromLatin1(byte));
    // The box shows one line of bounded length; a long stream starts it afresh. A control
    // character (a line end among them) shows as a blank.
    if (shownCharacters_ >= DisplayBox::LongestShownLine) {
        controls_.Text1->clear();
        shownCharacters_ = 0;
    }
    controls_.Text1->appendText(static_cast<unsigned char>(byte) < 32 ? QStringLiteral(" ") : character);
    ++shownCharacters_;
    controls_.Text1->repaintNow();
    state_.CharCode = upperCaseLatin1(character).at(0).unicode();
    if (!state_.CodeTable.at(static_cast<std::size_t>(state_.CharCode)).isEmpty()) {
        keyer_.SendCharacter();
        keyer_.MinuteTest();
    } else {
        keyer_.SendWordGap();
    }
}

void NetworkKeying::finish()
{
    ended();
    stop_.StopIt_Click();
}

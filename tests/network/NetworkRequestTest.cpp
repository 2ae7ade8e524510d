/*
 * Table tests for parseDatagram. A datagram not led by Escape is text, taken with bytes of any
 * value up to an optional caret that asks for it back and drops what follows. An Escape-led
 * datagram is a request whose first character picks its kind and whose remainder carries its
 * value. A malformed or out-of-range value gives Invalid. A recognised request that is not acted
 * upon gives Unsupported. Both carry a why for the log.
 */
#include "network/NetworkRequest.h"

#include <gtest/gtest.h>

namespace {

using Kind = NetworkRequest::Kind;

struct Case {
    const char* name;
    QByteArray datagram;
    Kind kind;
    // Compared only for the kinds that carry a number.
    int value = 0;
    QByteArray text = {};
    bool echo = false;
};

QByteArray esc(const char* rest)
{
    // Escape followed by the request's characters.
    return QByteArray(1, NetworkRequest::Escape) + rest;
}

class ParseDatagram : public ::testing::TestWithParam<Case> {};

TEST_P(ParseDatagram, GivesTheRequestAndItsValue)
{
    const Case& c = GetParam();
    const NetworkRequest request = parseDatagram(c.datagram);
    EXPECT_EQ(request.kind, c.kind) << request.why.toStdString();
    if (c.kind == Kind::Speed || c.kind == Kind::Tone || c.kind == Kind::Weighting || c.kind == Kind::Ptt
        || c.kind == Kind::PttDelay) {
        EXPECT_EQ(request.value, c.value);
    }
    // Every kind is checked for its text and echo, so requests must leave both empty.
    EXPECT_EQ(request.text, c.text);
    EXPECT_EQ(request.echo, c.echo);
    if (c.kind == Kind::Invalid || c.kind == Kind::Unsupported) {
        // Invalid and Unsupported must carry a reason for the log line.
        EXPECT_FALSE(request.why.isEmpty()) << "the log line says why";
    }
}

// Speed takes 4 to 60 and allows blanks and a sign, but no trailing letters or a number too large
// to hold. Tone takes 0 to 4000, and weighting takes up to 50 either way. PTT takes only 0 or 1. A
// PTT delay above 50 is cut to 50 rather than refused, while a negative delay is refused. An
// Escape with nothing after it is Invalid.
INSTANTIATE_TEST_SUITE_P(
    Requests, ParseDatagram,
    ::testing::Values(
        Case{"PlainText", "cq test dl1abc", Kind::Text, 0, "cq test dl1abc"},
        Case{"TextWithBytesOfAnyValue", QByteArray("a\0\xff\r\n", 5), Kind::Text, 0, QByteArray("a\0\xff\r\n", 5)},
        Case{"TextEndingInCaretAsksForItBack", "tu 5nn^ignored", Kind::Text, 0, "tu 5nn", true},
        Case{"EmptyDatagramIsEmptyText", "", Kind::Text},
        Case{"Reset", esc("0"), Kind::Reset},
        Case{"Speed", esc("225"), Kind::Speed, 25},
        Case{"SpeedWithBlanksAndSign", esc("2 +30"), Kind::Speed, 30},
        Case{"SpeedLowest", esc("24"), Kind::Speed, 4},
        Case{"SpeedHighest", esc("260"), Kind::Speed, 60},
        Case{"SpeedBelowRange", esc("23"), Kind::Invalid},
        Case{"SpeedAboveRange", esc("261"), Kind::Invalid},
        Case{"SpeedWithTrailingLetters", esc("2 25x"), Kind::Invalid},
        Case{"SpeedEmpty", esc("2"), Kind::Invalid},
        Case{"SpeedSignOnly", esc("2-"), Kind::Invalid},
        Case{"SpeedHuge", esc("299999999999999999999"), Kind::Invalid},
        Case{"Tone", esc("3800"), Kind::Tone, 800},
        Case{"ToneZeroSilences", esc("30"), Kind::Tone, 0},
        Case{"ToneHighest", esc("34000"), Kind::Tone, 4000},
        Case{"ToneAboveRange", esc("34001"), Kind::Invalid},
        Case{"ToneNegative", esc("3-1"), Kind::Invalid},
        Case{"Abort", esc("4"), Kind::Abort},
        Case{"Exit", esc("5"), Kind::Exit},
        Case{"WordMode", esc("6"), Kind::WordMode},
        Case{"Weighting", esc("7-50"), Kind::Weighting, -50},
        Case{"WeightingAboveRange", esc("751"), Kind::Invalid},
        Case{"Device", esc("8ttyS0"), Kind::Unsupported},
        Case{"Port", esc("96789"), Kind::Unsupported},
        Case{"PttOn", esc("a1"), Kind::Ptt, 1},
        Case{"PttOff", esc("a0"), Kind::Ptt, 0},
        Case{"PttNeitherOnNorOff", esc("a2"), Kind::Invalid},
        Case{"Ssb", esc("b1"), Kind::Unsupported},
        Case{"Tune", esc("c3"), Kind::Unsupported},
        Case{"PttDelay", esc("d20"), Kind::PttDelay, 20},
        Case{"PttDelayBeyondTheLongestIsCut", esc("d300"), Kind::PttDelay, 50},
        Case{"PttDelayNegative", esc("d-1"), Kind::Invalid},
        Case{"PttDelayMalformed", esc("d2x"), Kind::Invalid},
        Case{"BandSwitch", esc("e1001"), Kind::Unsupported},
        Case{"SoundSystem", esc("fa"), Kind::Unsupported},
        Case{"Volume", esc("g70"), Kind::Unsupported},
        Case{"Reply", esc("hcat"), Kind::Reply, 0, "cat"},
        Case{"ReplyWithNoText", esc("h"), Kind::Reply},
        Case{"UnknownRequest", esc("z1"), Kind::Invalid},
        Case{"EscapeAlone", esc(""), Kind::Invalid}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A datagram that would retitle and clear the terminal Velkor runs in is quoted escaped in the
// line that says why it is ignored.
TEST(ParseDatagramWhy, QuotesTheDatagramsBytesEscaped)
{
    // The bytes after the speed character are not a number, so the request is Invalid.
    const NetworkRequest request = parseDatagram(esc("2" "\x1b]0;owned\x07\x1b[2J\xff"));

    ASSERT_EQ(request.kind, Kind::Invalid);
    // Printable bytes are quoted as they are, while control bytes and 0xff appear as \x escapes.
    EXPECT_EQ(request.why, QStringLiteral("speed \"\\x1b]0;owned\\x07\\x1b[2J\\xff\" is not a whole number from 4 to 60"));
}

} // namespace

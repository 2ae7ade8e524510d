/*
 * Checks escapedInput on raw bytes and on text. Printable ASCII and valid UTF-8 pass through.
 * Control characters, bytes outside valid UTF-8 and some valid but troublesome code points come
 * out as lowercase \xHH escapes, one per byte.
 */
#include "platform/runtime/EscapedInput.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    const char* name;
    QByteArray input;
    const char* shown; // UTF-8
};

class EscapedInputTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedInputTest, ShowsControlsAndBytesThatAreNotUtf8Escaped)
{
    EXPECT_EQ(escapedInput(QByteArrayView(GetParam().input)), QString::fromUtf8(GetParam().shown));
}

// Invalid forms (overlong, surrogate, above the Unicode range, cut short) are escaped byte by
// byte, and a valid character after them is kept as it is. C1 controls, the bidi override and the
// line separator are escaped although they are valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Bytes, EscapedInputTest,
    ::testing::Values(
        EscapeCase{"PlainText", "speed 25 ok", "speed 25 ok"},
        EscapeCase{"Empty", "", ""},
        // A datagram that would retitle the terminal and clear it.
        EscapeCase{"TerminalSequences", "\x1b]0;pwned\x07\x1b[2J", "\\x1b]0;pwned\\x07\\x1b[2J"},
        EscapeCase{"LineEndsAndTab", "a\r\nb\tc", "a\\x0d\\x0ab\\x09c"},
        EscapeCase{"NulAndDelete", QByteArray("a\0b\x7f", 4), "a\\x00b\\x7f"},
        EscapeCase{"Utf8Kept", "DL1ÄBC → 5NN", "DL1ÄBC → 5NN"},
        // C1's CSI encoded as UTF-8 acts as ESC [ on some terminals.
        EscapeCase{"C1Control", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
        EscapeCase{"Latin1NotUtf8", "caf\xe9!", "caf\\xe9!"},
        EscapeCase{"StrayContinuation", "\x80x", "\\x80x"},
        EscapeCase{"OverlongSlash", "\xc0\xaf", "\\xc0\\xaf"},
        EscapeCase{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        EscapeCase{"PastUnicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        EscapeCase{"CutShortAtTheEnd", "ok\xe2\x82", "ok\\xe2\\x82"},
        EscapeCase{"CutShortBeforeAnother", "\xe2\x82" "A", "\\xe2\\x82A"},
        EscapeCase{"BidiOverride", "abc\xe2\x80\xae" "def", "abc\\xe2\\x80\\xaedef"},
        EscapeCase{"LineSeparator", "a\xe2\x80\xa8" "b", "a\\xe2\\x80\\xa8b"},
        EscapeCase{"FourByteKept", "\xf0\x9f\x93\xbb", "\xf0\x9f\x93\xbb"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(EscapedInput, TextIsShownAsItsUtf8Is)
{
    // The QString overload is expected to escape the text's UTF-8 form, so ESC becomes \x1b and é
    // stays.
    EXPECT_EQ(escapedInput(QStringLiteral("virtual:log=/tmp/a\u001b[2Jb\u00e9")),
              QStringLiteral("virtual:log=/tmp/a\\x1b[2Jb\u00e9"));
}

} // namespace

#include "network/NoiseLimiter.h"

#include "FakeClock.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

constexpr std::int64_t Ms = 1'000'000;

TEST(NoiseLimiter, SaysAtMostOneLineOfAKindASecondAndCountsTheRest)
{
    FakeClock clock;
    QStringList said;
    NoiseLimiter limiter(clock, [&](const QString& line) { said << line; });

    // An ESC z flood: a request every 200 us for 5 s, and one other line among them.
    int sent = 0;
    for (clock.nanoseconds = 0; clock.nanoseconds < 5000 * Ms; clock.nanoseconds += Ms / 5) {
        limiter.say("invalid", "velkor: network request ignored: unknown request 122");
        ++sent;
        if (sent == 100)
            limiter.say("tone", "velkor: network tone request ignored");
        if (clock.nanoseconds % (250 * Ms) == 0)
            limiter.flush(); // the limiter's own timer, as it would fire
    }
    clock.nanoseconds += NoiseLimiter::WindowNanoseconds;
    limiter.flush();

    EXPECT_LE(said.size(), 7) << said.join('\n').toStdString();
    EXPECT_EQ(said.filter("tone").size(), 1) << "another kind is said at once";
    int counted = 0;
    for (const QString& line : said.filter("unknown request")) {
        // "... (and N more like it before)" is itself and N before it; "... (N like it in the last
        // second)" sums up N held back.
        const QRegularExpressionMatch more = QRegularExpression(R"(\(and (\d+) more like it)").match(line);
        const QRegularExpressionMatch held = QRegularExpression(R"(\((\d+) like it)").match(line);
        counted += more.hasMatch() ? more.captured(1).toInt() + 1 : held.hasMatch() ? held.captured(1).toInt() : 1;
    }
    EXPECT_EQ(counted, sent) << "every request is counted in a line";
}

} // namespace

#pragma once

#include "platform/runtime/LineSink.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

class Clock;

// Says lines about requests ignored or refused, at most one of a kind a second, so that a
// flood of them does not flood standard error: the first of a kind is said at once, the rest
// within the second are counted and said as one line with their number when it is over.
class NoiseLimiter : public QObject {
    Q_OBJECT
public:
    static constexpr std::int64_t WindowNanoseconds = 1'000'000'000;

    NoiseLimiter(Clock& clock, LineSink say);

    void say(const QString& kind, const QString& line);
    // Says what the windows that have ended held back.
    void flush();

private:
    struct Held {
        std::int64_t windowStart = 0;
        int count = 0;
        QString lastLine;
    };

    Clock& clock_;
    LineSink say_;
    QHash<QString, Held> kinds_;
    QTimer flushTimer_;
};

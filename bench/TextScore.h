#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

// A fixed pseudo-random text: words of 1 to 7 characters drawn from the alphabet, each followed
// by a blank, until it is at least `length` long; the same text on every run.
inline QString pseudoRandomText(const QString& alphabet, int length)
{
    std::mt19937 random(20031225);
    QString text;
    while (text.size() < length) {
        const int wordLength = 1 + static_cast<int>(random() % 7);
        for (int index = 0; index < wordLength; ++index)
            text += alphabet.at(static_cast<qsizetype>(random() % static_cast<unsigned>(alphabet.size())));
        text += QLatin1Char(' ');
    }
    return text;
}

// The fixed text of letters and digits (letters twice as likely) that the readers of audio and of
// rough fists are given.
inline QString lettersAndDigitsText(int length)
{
    return pseudoRandomText(QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789"), length);
}

// A text as it is scored: lower case, blanks collapsed.
inline QString normalised(const QString& text)
{
    return text.simplified().toLower();
}

// Edits needed to turn `read` into `expected`; with freeStart, whatever `read` holds before the
// part that matches is free.
inline int edits(const QString& expected, const QString& read, bool freeStart)
{
    std::vector<int> previous(static_cast<std::size_t>(read.size()) + 1);
    for (std::size_t j = 0; j < previous.size(); ++j)
        previous[j] = freeStart ? 0 : static_cast<int>(j);
    std::vector<int> current(previous.size());
    for (qsizetype i = 1; i <= expected.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= read.size(); ++j) {
            const auto at = static_cast<std::size_t>(j);
            const int substitution = previous[at - 1] + (expected[i - 1] == read[j - 1] ? 0 : 1);
            current[at] = std::min({substitution, previous[at] + 1, current[at - 1] + 1});
        }
        std::swap(previous, current);
    }
    return previous.back();
}

// Character error rates of a read text against the sent one.
struct Score {
    double fromFirstCharacter;
    // The first word sent is not scored, nor anything read before the rest matches: a reader
    // may spend the first word learning the speed.
    double afterFirstWord;
};

// The error rate of a read text against the sent one from the sent word given on (counted from
// 0); whatever was read before the rest starts to match is free.
inline double errorRateFromWord(const QString& sent, const QString& read, int word)
{
    const QString scored = sent.section(QLatin1Char(' '), word);
    return edits(scored, read, true) / static_cast<double>(scored.size());
}

inline Score characterErrorRates(const QString& sent, const QString& read)
{
    return {edits(sent, read, false) / static_cast<double>(sent.size()), errorRateFromWord(sent, read, 1)};
}

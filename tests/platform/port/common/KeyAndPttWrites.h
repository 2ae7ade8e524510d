#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

// A write to a backend with a key line and a PTT line, and the line changes it makes, in order:
// "K+" key down, "K-" key up, "P+" PTT on, "P-" PTT off.
struct KeyAndPttWrite {
    std::int16_t value;
    QStringList changes;
};

// Writes of 0, 1, 2 and 3 in a sequence that passes from each to each of the others. The key
// is set at every write; PTT only when D1 changes, on before the key and off after it.
inline const std::vector<KeyAndPttWrite>& keyAndPttWrites()
{
    static const std::vector<KeyAndPttWrite> writes{
        {0, {"K-"}},       {1, {"K+"}},       {2, {"P+", "K-"}}, {3, {"K+"}},
        {0, {"K-", "P-"}}, {3, {"P+", "K+"}}, {1, {"K+", "P-"}}, {2, {"P+", "K-"}},
        {1, {"K+", "P-"}}, {3, {"P+", "K+"}}, {2, {"K-"}},       {0, {"K-", "P-"}},
        {2, {"P+", "K-"}}, {0, {"K-", "P-"}}, {1, {"K+"}},       {0, {"K-"}},
    };
    return writes;
}

// The changes a backend without a PTT line makes: the same, less PTT's.
inline QStringList withoutPtt(const QStringList& changes)
{
    QStringList keyOnly;
    for (const QString& change : changes)
        if (change.startsWith(QLatin1Char('K')))
            keyOnly.append(change);
    return keyOnly;
}

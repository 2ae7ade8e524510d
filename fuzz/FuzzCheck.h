#pragma once

#include <QString>
#include <cstdio>
#include <cstdlib>

// A property that must hold for every input: when it does not, the input is a finding, and
// aborting makes libFuzzer save it and stop.
inline void require(bool holds, const char* what, const QString& detail = QString())
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

#pragma once

#include <QString>

// Whether the reader uses tolerant timing, as the text of VELKOR_READER asks: "tolerant", or
// "shortest-mark" for the thresholds from the shortest mark of every 16 elements; when empty, or
// not understood (then with whyNot set), the input's own: tolerant for audio, the shortest-mark
// rule for a key line.
bool readsTolerantly(const QString& choice, bool audioInput, QString& whyNot);

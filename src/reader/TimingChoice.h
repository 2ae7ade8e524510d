#pragma once

#include <QString>

// How the reader tells marks, spaces, characters and words apart.
enum class ReaderTiming {
    // Thresholds from the shortest mark of every 16 elements.
    ShortestMark,
    // Thresholds from a robust estimate of the sender's dit, noise dropped.
    Tolerant,
    // Audio's evidence decided by the sequence decoder, the line's changes unused.
    Sequence,
};

// The reader's timing as the text of VELKOR_READER asks: "sequence", "tolerant" or
// "shortest-mark"; when empty, or not understood (then with whyNot set), the input's own: the
// sequence decoder for audio, the shortest-mark rule for a key line. A key line has no audio to
// decode: asked for the sequence decoder, it keeps its own rule, with whyNot saying so.
ReaderTiming readerTimingFor(const QString& choice, bool audioInput, QString& whyNot);

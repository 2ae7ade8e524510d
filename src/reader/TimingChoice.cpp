/*
 * Maps the VELKOR_READER text to a reader timing, falling back to the input's own rule, with
 * whyNot set when a request is refused or not understood.
 */
#include "reader/TimingChoice.h"

#include "platform/runtime/EscapedInput.h"

ReaderTiming readerTimingFor(const QString& choice, bool audioInput, QString& whyNot)
{
    whyNot.clear();
    const ReaderTiming inputsOwn = audioInput ? ReaderTiming::Sequence : ReaderTiming::ShortestMark;
    if (choice == QLatin1String("sequence")) {
        if (!audioInput)
            whyNot = QStringLiteral("VELKOR_READER sequence decodes audio only; the port's input line is read "
                                    "with shortest-mark");
        // A key line that asks for sequence keeps shortest-mark, not tolerant.
        return inputsOwn;
    }
    if (choice == QLatin1String("tolerant"))
        return ReaderTiming::Tolerant;
    if (choice == QLatin1String("shortest-mark"))
        return ReaderTiming::ShortestMark;
    // Empty text takes the default without a note; other text is named, escaped.
    if (!choice.isEmpty())
        whyNot = QStringLiteral("VELKOR_READER %1 is not understood; use sequence, tolerant or shortest-mark")
                     .arg(escapedInput(choice));
    return inputsOwn;
}

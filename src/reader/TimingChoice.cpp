#include "reader/TimingChoice.h"

#include "platform/runtime/EscapedInput.h"

bool readsTolerantly(const QString& choice, bool audioInput, QString& whyNot)
{
    whyNot.clear();
    if (choice == QLatin1String("tolerant"))
        return true;
    if (choice == QLatin1String("shortest-mark"))
        return false;
    if (!choice.isEmpty())
        whyNot = QStringLiteral("VELKOR_READER %1 is not understood; use tolerant or shortest-mark")
                     .arg(escapedInput(choice));
    return audioInput;
}

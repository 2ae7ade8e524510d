/*
 * Writes a step's actions in order on the caller's thread, sleeping to the line's deadline before
 * each action not due at once.
 */
#include "core/InlineKeying.h"

#include "platform/system/Clock.h"

void InlineKeying::hand(KeyingStep step)
{
    for (const KeyAction& action : step) {
        if (!action.dueAtOnce)
            waitOutPending();
        line_.write(action);
    }
}

void InlineKeying::waitOutPending()
{
    if (clock_.monotonicNanoseconds() < line_.due())
        clock_.sleepUntil(line_.due());
}

/*
 * Keys everything up, trying both steps even when one fails, and supplies the default watchInput,
 * which offers no watch.
 */
#include "platform/port/common/PortIo.h"

#include "platform/runtime/RunTimeError.h"

#include <optional>

void keyUpEveryPort(PortIo& port, std::int16_t address)
{
    // The first failure is kept so the second step still runs; an Out32 error outranks one from
    // keyUpEverywhere.
    std::optional<RunTimeError> failure;
    try {
        port.Out32(address, 0);
    } catch (const RunTimeError& error) {
        failure = error;
    }
    try {
        port.keyUpEverywhere();
    } catch (const RunTimeError& error) {
        if (!failure)
            failure = error;
    }
    if (failure)
        throw *failure;
}

std::unique_ptr<InputEdges> PortIo::watchInput(std::int16_t, TimingPriority&)
{
    return nullptr;
}

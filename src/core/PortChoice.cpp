#include "core/PortChoice.h"

#include "core/Velkor1.h"
#include "platform/port/PortIo.h"
#include "platform/runtime/RunTimeError.h"

#include <array>
#include <optional>

namespace {
constexpr std::array<int, 3> BaseAddresses = {888, 632, 956}; // 378h, 278h, 3BCh
}

PortChoice::PortChoice(Velkor1& state, PortIo& port)
    : state_(state), port_(port)
{
}

int PortChoice::baseAddressOf(int index)
{
    return BaseAddresses.at(static_cast<std::size_t>(index));
}

void PortChoice::Option1_Click(int index)
{
    const int chosen = baseAddressOf(index);
    // A port that cannot key up must not keep the user from moving to another.
    std::optional<RunTimeError> failure;
    if (chosen != state_.PortData) {
        try {
            port_.keyUpEverywhere();
        } catch (const RunTimeError& error) {
            failure = error;
        }
    }
    state_.PortData = chosen;
    state_.PortStatus = state_.PortData + 1;
    state_.PortControl = state_.PortData + 2;
    if (failure)
        throw *failure;
}

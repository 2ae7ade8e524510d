/*
 * Maps an option button's index to a printer port base address and moves the record's three
 * register addresses to it. When the address changes, the key line is first put up on every port
 * written. A key-up failure is held and rethrown only after the new addresses are stored, so the
 * user can still move away from a port that fails.
 */
#include "core/PortChoice.h"

#include "core/RecordParts.h"
#include "platform/port/common/PortIo.h"
#include "platform/runtime/RunTimeError.h"

#include <array>
#include <optional>

namespace {
constexpr std::array<int, 3> BaseAddresses = {888, 632, 956}; // 378h, 278h, 3BCh
}

PortChoice::PortChoice(PortPart& registers, PortIo& port)
    : registers_(registers), port_(port)
{
}

int PortChoice::baseAddressOf(int index)
{
    // at() throws std::out_of_range for an index outside 0 to 2, before anything is written or
    // stored.
    return BaseAddresses.at(static_cast<std::size_t>(index));
}

void PortChoice::Option1_Click(int index)
{
    const int chosen = baseAddressOf(index);
    // A port that cannot key up must not keep the user from moving to another.
    std::optional<RunTimeError> failure;
    // Choosing the address already in use writes nothing to any port.
    if (chosen != registers_.PortData) {
        try {
            port_.keyUpEverywhere();
        } catch (const RunTimeError& error) {
            failure = error;
        }
    }
    registers_.PortData = chosen;
    // Status and control follow the data register: 888 gives 889 and 890.
    registers_.PortStatus = registers_.PortData + 1;
    registers_.PortControl = registers_.PortData + 2;
    if (failure)
        throw *failure;
}

#include "core/PortChoice.h"

#include "core/Velkor1.h"

#include <array>

namespace {
constexpr std::array<int, 3> BaseAddresses = {888, 632, 956}; // 378h, 278h, 3BCh
}

PortChoice::PortChoice(Velkor1& state)
    : state_(state)
{
}

int PortChoice::baseAddressOf(int index)
{
    return BaseAddresses.at(static_cast<std::size_t>(index));
}

void PortChoice::Option1_Click(int index)
{
    state_.PortData = baseAddressOf(index);
    state_.PortStatus = state_.PortData + 1;
    state_.PortControl = state_.PortData + 2;
}

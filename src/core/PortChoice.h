#pragma once

class PortIo;
struct PortPart;

// The port option buttons: each picks the base address of the printer port. A change of
// address first puts the key line up on every port written, so that a key held down (the
// straight key, or an element being sent) is never left down on the port left behind.
// Nothing else is written; the next write goes to the new address.
class PortChoice {
public:
    PortChoice(PortPart& registers, PortIo& port);

    // A failure to key up is raised once the new address is set.
    void Option1_Click(int index);

    static int baseAddressOf(int index);

private:
    PortPart& registers_;
    PortIo& port_;
};

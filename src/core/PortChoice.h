#pragma once

struct Velkor1;

// The port option buttons: each picks the base address of the printer port.
// Nothing is written to the port; the next write goes to the new address.
class PortChoice {
public:
    explicit PortChoice(Velkor1& state);

    void Option1_Click(int index);

    static int baseAddressOf(int index);

private:
    Velkor1& state_;
};

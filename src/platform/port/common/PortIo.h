#pragma once

#include "platform/port/common/InputEdges.h"
#include "platform/runtime/TimingPriority.h"

#include <cstdint>
#include <memory>

// The data register's output lines: D0 keys the transmitter, D1 switches its PTT.
constexpr std::int16_t KeyBit = 1;
constexpr std::int16_t PttBit = 2;
constexpr std::int16_t KeyAndPttBits = KeyBit | PttBit;

// The port-access library: raw writes and reads of I/O registers.
// A written byte takes effect at once; a read returns the register's current byte.
class PortIo {
public:
    virtual ~PortIo() = default;
    // Writes the value's low byte to the register at the address.
    virtual void Out32(std::int16_t address, std::int16_t value) = 0;
    // Reads the register at the address; its value is in the low byte.
    virtual std::int16_t Inp32(std::int16_t address) = 0;
    // Puts the key line (D0) up and PTT (D1) off on every data register whose last write
    // keyed down or put PTT on, keeping the other bits as last written. Tries every one, then
    // raises the first failure.
    virtual void keyUpEverywhere() = 0;
    // Watches the input line, bit 6 of the status register at the address, for changes of level.
    // A backend that learns of changes as they happen reports them stamped; one that stamps them
    // on a thread of its own has the thread raise itself through threadPriority and returns
    // without waiting for it. Building the watch is quick: the port is held meanwhile.
    // This one gives nothing: a port that cannot report its changes is read by whoever holds it
    // for the threads (LockedPort), through its own lock, once a millisecond.
    virtual std::unique_ptr<InputEdges> watchInput(std::int16_t statusAddress, TimingPriority& threadPriority);
    // True when building the watch touches nothing the writes use, so that it may be built while
    // the keying thread writes: a watch that is slow to build (a capture device opening) then
    // never holds up a key change.
    virtual bool watchesApartFromWrites() const { return false; }
};

// Writes 0 to the data register at the address, then puts the key line up and PTT off on
// every other register written; tries both, then raises the first failure.
void keyUpEveryPort(PortIo& port, std::int16_t address);

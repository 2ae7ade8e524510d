/*
 * Serialises every call on the wrapped port with one priority-inheriting mutex. When the wrapped
 * port offers no watch, it supplies a polled one instead.
 */
#include "platform/port/wrappers/LockedPort.h"

#include "platform/port/common/PolledInputEdges.h"

#include <mutex>

void LockedPort::Out32(std::int16_t address, std::int16_t value)
{
    const std::lock_guard<PriorityInheritingMutex> alone(mutex_);
    port_.Out32(address, value);
}

std::int16_t LockedPort::Inp32(std::int16_t address)
{
    const std::lock_guard<PriorityInheritingMutex> alone(mutex_);
    return port_.Inp32(address);
}

void LockedPort::keyUpEverywhere()
{
    const std::lock_guard<PriorityInheritingMutex> alone(mutex_);
    port_.keyUpEverywhere();
}

std::unique_ptr<InputEdges> LockedPort::watchInput(std::int16_t statusAddress, TimingPriority& threadPriority)
{
    std::unique_ptr<InputEdges> edges;
    // A port whose watch is apart from its writes builds it without the lock, so the keying thread
    // can go on writing meanwhile.
    if (port_.watchesApartFromWrites()) {
        edges = port_.watchInput(statusAddress, threadPriority);
    } else {
        const std::lock_guard<PriorityInheritingMutex> alone(mutex_);
        edges = port_.watchInput(statusAddress, threadPriority);
    }
    // A null watch from the port falls through to polling.
    if (edges)
        return edges;
    constexpr int MarkBit = 64;
    // The poll goes through this object's Inp32, so each sample takes the lock like any other
    // read; bit 6 of the status byte marks.
    return std::make_unique<PolledInputEdges>([this, statusAddress] { return (Inp32(statusAddress) & MarkBit) != 0; });
}

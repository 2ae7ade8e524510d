/*
 * Wraps each PortIo call of the real port. A RunTimeError is first reported on standard error with
 * a fixed prefix, then rethrown unchanged.
 */
#include "platform/port/parport/ReportingParport.h"

#include "platform/runtime/RunTimeError.h"

#include <utility>

ReportingParport::ReportingParport(std::unique_ptr<ParportPort> port, LineSink sayOnStandardError)
    : port_(std::move(port)), say_(std::move(sayOnStandardError))
{
}

void ReportingParport::Out32(std::int16_t address, std::int16_t value)
{
    try {
        port_->Out32(address, value);
    } catch (const RunTimeError&) {
        report();
        // throw; rethrows the same exception object, keeping its error number for the caller.
        throw;
    }
}

std::int16_t ReportingParport::Inp32(std::int16_t address)
{
    try {
        return port_->Inp32(address);
    } catch (const RunTimeError&) {
        report();
        throw;
    }
}

std::unique_ptr<InputEdges> ReportingParport::watchInput(std::int16_t statusAddress, TimingPriority& threadPriority)
{
    try {
        return port_->watchInput(statusAddress, threadPriority);
    } catch (const RunTimeError&) {
        report();
        throw;
    }
}

void ReportingParport::keyUpEverywhere()
{
    try {
        port_->keyUpEverywhere();
    } catch (const RunTimeError&) {
        report();
        throw;
    }
}

void ReportingParport::report()
{
    // Compares with the reason said last, so the same failure repeated across calls prints once; a
    // new reason prints and becomes the one to compare with.
    if (port_->lastFailure() == lastSaid_)
        return;
    lastSaid_ = port_->lastFailure();
    say_(QStringLiteral("velkor: ") + lastSaid_);
}

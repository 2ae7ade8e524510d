/*
 * Stands in for a port that could not be set up: every read or write throws a copy of the stored
 * error.
 */
#include "platform/port/wrappers/FailingPort.h"

#include <utility>

FailingPort::FailingPort(RunTimeError error) : error_(std::move(error)) {}

void FailingPort::Out32(std::int16_t, std::int16_t)
{
    throw error_;
}

std::int16_t FailingPort::Inp32(std::int16_t)
{
    throw error_;
}

#pragma once

#include "platform/port/virtual/VirtualPort.h"

#include <cstdint>
#include <deque>
#include <string>

// Reads a port record, stamped in ns of the monotonic clock, back as Morse: '.' and '-' for the
// elements (1 and 3 units down), ' ' for the key-up that ends a character and '_' for a
// key-up on its own (a word space, or a character without a code). '?' marks a length that
// is neither a dit nor a dah.
std::string keyedMorse(const std::deque<PortWrite>& writes, std::int64_t unitNanoseconds, std::size_t fromWrite = 0);

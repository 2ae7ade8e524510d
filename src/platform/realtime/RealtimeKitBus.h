#pragma once

#include "platform/realtime/RealtimeCalls.h"

// RealtimeKit on the system D-Bus, through blocking calls with a short timeout, so that any
// thread may ask, with or without an event loop. No bus or no RealtimeKit is a refusal.

std::optional<RealtimeKitLimits> readRealtimeKitLimits();
bool askRealtimeKitForThread(std::int64_t threadId, int priority);

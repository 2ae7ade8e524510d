#pragma once

#include "FakeClock.h"
#include "WiredReader.h"
#include "platform/port/virtual/VirtualPort.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The wired reader's reading of the runs as the virtual unit's scripted input, on a fake clock so
// that nothing waits on real time: ticked until the runs are used up, then stopped, which records
// the word still pending. With the tolerant timing, or else the shortest-mark rule.
inline QString readRunsOffline(const std::vector<InputRun>& runs, bool tolerantTiming)
{
    std::int64_t samples = 0;
    for (const InputRun& run : runs)
        samples += run.samples;
    const std::int64_t end = samples * Reader::SampleNanoseconds;

    FakeClock clock;
    VirtualPort port(std::make_unique<ScriptedInput>(runs), [&clock] { return clock.nanoseconds; },
                     [&clock](std::int64_t deadline) { clock.sleepUntil(deadline); });
    WiredReader wired(port, clock);
    wired.reader.setTolerantTiming(tolerantTiming);
    wired.reader.ReadMorse_Click();
    while (wired.state.Mode == Modes::Reading && clock.nanoseconds < end)
        wired.reader.ReadingStep();
    wired.stopHandler.StopIt_Click();
    return wired.body();
}

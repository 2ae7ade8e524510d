#pragma once

// The scheduling of the threads that key the line and stamp its input: real-time (SCHED_FIFO)
// where the process may have it, so that a busy machine does not delay a key change; the
// window's thread never asks for it.
class TimingPriority {
public:
    virtual ~TimingPriority() = default;
    // Raises the calling thread to real-time priority where allowed; true when it now runs so.
    // Where it is not allowed the thread stays at normal priority, and the first refusal says
    // once how to allow it.
    virtual bool raiseCallingThread() = 0;
};

// Leaves every thread at normal priority, saying nothing: for tests and benchmarks that
// compare with it.
class NormalPriority : public TimingPriority {
public:
    bool raiseCallingThread() override { return false; }
};

#pragma once

#include "platform/realtime/RealtimeCalls.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// The real-time calls as a machine that grants or refuses as told, recording each call in
// order. Threads are told apart by their std::thread id; each is given a made-up kernel id.
class FakeRealtimeCalls : public RealtimeCalls {
public:
    // What the machine allows.
    std::int64_t rtprioLimit = 0;
    bool fifoAllowed = false;
    std::optional<RealtimeKitLimits> realtimeKit;
    bool rttimeSettable = true;
    bool realtimeKitGrants = true;

    // What was asked, in order: "fifo <priority>", "rttime <us>", "rtkit <thread id> <priority>".
    std::vector<std::string> calls;

    bool callingThreadIsRealtime() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return realtimeThreads_.count(std::this_thread::get_id()) != 0;
    }

    std::int64_t realtimePriorityLimit() override { return rtprioLimit; }

    bool setCallingThreadFifo(int priority) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back("fifo " + std::to_string(priority));
        if (fifoAllowed)
            realtimeThreads_.insert(std::this_thread::get_id());
        return fifoAllowed;
    }

    std::optional<RealtimeKitLimits> realtimeKitLimits() override { return realtimeKit; }

    bool limitRealtimeTime(std::int64_t microseconds) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back("rttime " + std::to_string(microseconds));
        return rttimeSettable;
    }

    std::int64_t callingThreadId() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto known = std::find(threads_.begin(), threads_.end(), std::this_thread::get_id());
        if (known != threads_.end())
            return FirstThreadId + (known - threads_.begin());
        threads_.push_back(std::this_thread::get_id());
        return FirstThreadId + static_cast<std::int64_t>(threads_.size()) - 1;
    }

    bool makeThreadRealtime(std::int64_t threadId, int priority) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back("rtkit " + std::to_string(threadId) + " " + std::to_string(priority));
        if (realtimeKitGrants && threadId >= FirstThreadId
            && threadId < FirstThreadId + static_cast<std::int64_t>(threads_.size()))
            realtimeThreads_.insert(threads_[threadId - FirstThreadId]);
        return realtimeKitGrants;
    }

    static constexpr std::int64_t FirstThreadId = 4100;

private:
    std::mutex mutex_;
    std::vector<std::thread::id> threads_;
    std::set<std::thread::id> realtimeThreads_;
};

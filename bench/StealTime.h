#pragma once

#include <fstream>
#include <string>

// The machine's CPU time from /proc/stat, in clock ticks: all of it, and the share a hypervisor
// gave to other guests while this one wanted to run (steal).
struct CpuTicks {
    long long total = 0;
    long long steal = 0;

    static CpuTicks now()
    {
        std::ifstream stat("/proc/stat");
        std::string label;
        stat >> label;
        CpuTicks ticks;
        // user nice system idle iowait irq softirq steal guest guest_nice; the guests are in user.
        long long field = 0;
        for (int i = 0; i < 8 && stat >> field; ++i) {
            ticks.total += field;
            if (i == 7)
                ticks.steal = field;
        }
        return ticks;
    }

    // The steal since the earlier reading as a share of the CPU time, in percent.
    double stealPercentSince(const CpuTicks& earlier) const
    {
        const long long spent = total - earlier.total;
        return spent > 0 ? 100.0 * static_cast<double>(steal - earlier.steal) / static_cast<double>(spent) : 0;
    }
};

#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

// What the benchmarks read: the monotonic clock, the CPU time used, ranks of sorted figures
// and the memory figures of a process.

inline std::int64_t monotonicNow()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// CPU seconds this process has used, user and system.
inline double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The figure at the fraction of a sorted, non-empty list, by the nearest rank.
inline double nearestRank(const std::vector<double>& sorted, double fraction)
{
    const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(index, 1) - 1];
}

// A figure in kB of a process's status ("VmHWM" is the peak resident size, "VmRSS" the
// resident size); "self" or a process id; -1 when it cannot be read.
inline long statusKb(const std::string& process, const char* field)
{
    std::ifstream status("/proc/" + process + "/status");
    const std::string prefix = std::string(field) + ':';
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// Starts the process's peak resident size afresh from its resident size now; false when the
// kernel does not allow it.
inline bool resetPeakResident(const std::string& process)
{
    std::ofstream clearRefs("/proc/" + process + "/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return clearRefs.good();
}

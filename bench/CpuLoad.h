#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// One busy process per core, for as long as this object lives: the load of a busy desktop.
class CpuLoad {
public:
    CpuLoad()
    {
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < cores; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                for (volatile unsigned long spin = 0;; ++spin) {
                }
            }
            if (pid > 0)
                children_.push_back(pid);
        }
    }
    ~CpuLoad()
    {
        for (const pid_t pid : children_)
            kill(pid, SIGKILL);
        for (const pid_t pid : children_)
            waitpid(pid, nullptr, 0);
    }
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

    std::size_t count() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

// The --load option, when it is the first argument: one busy process per core for as long as
// the result lives. Prints the cores, the load average at the start and whether load was added.
inline std::unique_ptr<CpuLoad> loadAsAsked(int argc, char** argv)
{
    const bool loaded = argc > 1 && std::strcmp(argv[1], "--load") == 0;
    std::unique_ptr<CpuLoad> load = loaded ? std::make_unique<CpuLoad>() : nullptr;
    double loadAverage = 0;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &loadAverage) != 1)
            loadAverage = 0;
        std::fclose(file);
    }
    std::printf("%ld cores, load average %.2f at the start; %s\n", sysconf(_SC_NPROCESSORS_ONLN), loadAverage,
                loaded ? "one busy process per core started by the bench" : "no load added");
    return load;
}

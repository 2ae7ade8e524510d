#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Busy processes, so many per core, for as long as this object lives: one per core is the load
// of a busy desktop, three a machine that is overloaded.
class CpuLoad {
public:
    explicit CpuLoad(int perCore = 1)
    {
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < cores * perCore; ++i) {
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

// The busy processes per core that --load (one) or --load=N asks for; 0 for an argument that is
// neither.
inline int loadPerCore(const char* argument)
{
    if (std::strcmp(argument, "--load") == 0)
        return 1;
    if (std::strncmp(argument, "--load=", 7) == 0)
        return std::max(1, std::atoi(argument + 7));
    return 0;
}

// The --load[=N] option, when it is the first argument: N busy processes per core (one when not
// given) for as long as the result lives. Prints the cores, the load average at the start and
// the load added.
inline std::unique_ptr<CpuLoad> loadAsAsked(int argc, char** argv)
{
    const int perCore = argc > 1 ? loadPerCore(argv[1]) : 0;
    std::unique_ptr<CpuLoad> load = perCore > 0 ? std::make_unique<CpuLoad>(perCore) : nullptr;
    double loadAverage = 0;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &loadAverage) != 1)
            loadAverage = 0;
        std::fclose(file);
    }
    if (perCore > 0)
        std::printf("%ld cores, load average %.2f at the start; %d busy process(es) per core started by the bench\n",
                    sysconf(_SC_NPROCESSORS_ONLN), loadAverage, perCore);
    else
        std::printf("%ld cores, load average %.2f at the start; no load added\n", sysconf(_SC_NPROCESSORS_ONLN),
                    loadAverage);
    return load;
}

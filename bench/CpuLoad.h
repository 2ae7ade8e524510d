#pragma once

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

#pragma once

#include "KeyChange.h"
#include "LoggerSocket.h"
#include "Measures.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The reference keying daemon, cwdaemon, as a child keying nothing (null device and sound
// system) on a free UDP port, its debug lines on a pipe. A thread of its own reads them and
// stamps each key change with the monotonic clock as its line is read, so a stamp carries the
// pipe's latency besides the daemon's; it also counts the requests the daemon logs.
class KeyingDaemon {
public:
    static constexpr const char* Program = "cwdaemon";

    // The program's path on the PATH; empty when it is not there.
    static std::string onPath()
    {
        const char* path = std::getenv("PATH");
        std::istringstream folders(path ? path : "");
        for (std::string folder; std::getline(folders, folder, ':');) {
            const std::string candidate = (folder.empty() ? "." : folder) + '/' + Program;
            struct stat about {};
            if (stat(candidate.c_str(), &about) == 0 && S_ISREG(about.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        return {};
    }

    // Starts the daemon at the path; null when it cannot be started.
    static std::unique_ptr<KeyingDaemon> start(const std::string& program)
    {
        const std::uint16_t port = LoggerSocket::freePort();
        int output[2];
        if (port == 0 || pipe2(output, O_CLOEXEC) != 0)
            return nullptr;
        const std::string portText = std::to_string(port);
        const pid_t pid = fork();
        if (pid == 0) {
            // Only calls that are safe between fork and exec.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int nothing = open("/dev/null", O_WRONLY);
            dup2(output[1], STDOUT_FILENO);
            dup2(nothing, STDERR_FILENO);
            execl(program.c_str(), Program, "-n", "-d", "null", "-x", "n", "-p", portText.c_str(), "-y", "i",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(output[1]);
        if (pid < 0) {
            close(output[0]);
            return nullptr;
        }
        return std::unique_ptr<KeyingDaemon>(new KeyingDaemon(pid, port, output[0]));
    }

    ~KeyingDaemon()
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        reader_.join();
        close(output_);
    }
    KeyingDaemon(const KeyingDaemon&) = delete;
    KeyingDaemon& operator=(const KeyingDaemon&) = delete;

    std::uint16_t port() const { return port_; }
    std::string process() const { return std::to_string(pid_); }

    // The key changes read from the time given on.
    std::vector<KeyChange> changesSince(std::int64_t from) const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::vector<KeyChange> changes;
        for (const KeyChange& change : changes_)
            if (change.nanoseconds >= from)
                changes.push_back(change);
        return changes;
    }

    // When the daemon's log of the latest abort request was read; 0 before the first.
    std::int64_t abortReadAt() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return abortReadAt_;
    }

    // The requests the daemon has logged so far.
    int requests() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // Waits until the daemon has logged that many requests; false when it has not within the time.
    bool waitForRequests(int count, std::chrono::milliseconds within) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return logged_.wait_for(lock, within, [&] { return requests_ >= count || ended_; }) && requests_ >= count;
    }

    // CPU seconds the daemon has used, user and system.
    double cpuSeconds() const
    {
        std::ifstream stat("/proc/" + process() + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the program's name, which ends at the last ')': state first, then
        // ten more before utime and stime.
        std::istringstream fields(all.substr(all.rfind(')') + 1));
        std::string skipped;
        for (int field = 0; field < 11; ++field)
            fields >> skipped;
        double userTicks = 0, systemTicks = 0;
        fields >> userTicks >> systemTicks;
        return (userTicks + systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

private:
    // How much of a line is looked at: enough for the kind of line, never a long request's text.
    static constexpr std::size_t LineHead = 80;

    KeyingDaemon(pid_t pid, std::uint16_t port, int output)
        : pid_(pid), port_(port), output_(output), reader_([this] { readOutput(); })
    {
    }

    void readOutput()
    {
        std::string buffer(65536, '\0');
        std::string head;
        for (;;) {
            const ssize_t got = read(output_, buffer.data(), buffer.size());
            const std::int64_t readAt = monotonicNow();
            if (got <= 0)
                break;
            for (ssize_t i = 0; i < got; ++i) {
                if (buffer[static_cast<std::size_t>(i)] != '\n') {
                    if (head.size() < LineHead)
                        head += buffer[static_cast<std::size_t>(i)];
                    continue;
                }
                take(head, readAt);
                head.clear();
            }
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        logged_.notify_all();
    }

    void take(const std::string& line, std::int64_t readAt)
    {
        const bool down = line.find("keying event \"1\"") != std::string::npos;
        const bool up = line.find("keying event \"0\"") != std::string::npos;
        // Text and escaped requests alike: `request: "...`; an abort is logged as `request: "<ESC>4"`.
        const bool request = line.find("request: \"") != std::string::npos;
        const bool abort = line.find("request: \"<ESC>4\"") != std::string::npos;
        const std::lock_guard<std::mutex> lock(mutex_);
        if ((down || up) && down != down_) {
            changes_.push_back({readAt, down});
            down_ = down;
        }
        if (abort)
            abortReadAt_ = readAt;
        if (request) {
            ++requests_;
            logged_.notify_all();
        }
    }

    const pid_t pid_;
    const std::uint16_t port_;
    const int output_;
    mutable std::mutex mutex_;
    mutable std::condition_variable logged_;
    std::vector<KeyChange> changes_;
    bool down_ = false;
    int requests_ = 0;
    std::int64_t abortReadAt_ = 0;
    bool ended_ = false;
    std::thread reader_;
};

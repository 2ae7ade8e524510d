/*
 * Declares the ppdev calls as ParportDeviceCalls overrides, with a map from descriptor to crash
 * watch that the destructor empties. Copying is deleted, so no two objects hold the same watches.
 */
#pragma once

#include "platform/port/common/CrashKeyUp.h"
#include "platform/port/parport/ParportDeviceCalls.h"

#include <map>

// The ppdev calls of Linux: open(2) and the PP ioctls.
class LinuxParportCalls : public ParportDeviceCalls {
public:
    LinuxParportCalls() = default;
    ~LinuxParportCalls() override;
    LinuxParportCalls(const LinuxParportCalls&) = delete;
    LinuxParportCalls& operator=(const LinuxParportCalls&) = delete;

    int open(const QByteArray& path, int& fd) override;
    int claim(int fd) override;
    int writeData(int fd, unsigned char byte) override;
    int readStatus(int fd, unsigned char& status) override;
    int waitForInterrupt(int fd, std::int64_t deadline, bool& interrupted) override;
    int clearInterrupts(int fd) override;
    void writeDataOnCrash(int fd, unsigned char lastWritten) override;
    void forgetDataOnCrash(int fd) override;
    void release(int fd) override;
    void close(int fd) override;

private:
    // At most one watch per descriptor: writeDataOnCrash updates an entry already there rather
    // than adding a second.
    std::map<int, CrashKeyUpWatch> crashWatches_; // per descriptor
};

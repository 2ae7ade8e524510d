#pragma once

#include "platform/port/common/CrashKeyUp.h"
#include "platform/port/gpio/GpioCalls.h"

struct gpiod_chip;
struct gpiod_line;

// The GPIO calls through libgpiod and the kernel's GPIO character device. The key and PTT
// lines are left inactive on a crash signal too.
class LibgpiodCalls : public GpioCalls {
public:
    LibgpiodCalls() = default;
    ~LibgpiodCalls() override;
    LibgpiodCalls(const LibgpiodCalls&) = delete;
    LibgpiodCalls& operator=(const LibgpiodCalls&) = delete;

    int openChip(const QByteArray& chip) override;
    int requestKeyLine(unsigned offset, bool activeLow) override;
    int requestPttLine(unsigned offset, bool activeLow) override;
    int requestInputLine(unsigned offset, bool activeLow) override;
    int setKeyLine(bool active) override;
    int setPttLine(bool active) override;
    int readInputLine(bool& active) override;
    int watchInputLine(bool activeLow) override;
    int unwatchInputLine(bool activeLow) override;
    int waitInputChange(std::int64_t deadline, bool& ready) override;
    int readInputChange(InputEdge& change) override;

private:
    // An output line's handle; a crash signal sets the line inactive through it.
    struct OutputLine {
        int fd = -1;
        CrashKeyUpWatch crashWatch = Unwatched;
    };

    int requestOutputLine(unsigned offset, bool activeLow, OutputLine& line);
    static int setOutputLine(const OutputLine& line, bool active);
    static void release(OutputLine& line);

    gpiod_chip* chip_ = nullptr;
    OutputLine key_;
    OutputLine ptt_;
    gpiod_line* inputLine_ = nullptr;
};

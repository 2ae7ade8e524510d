#pragma once

#include "platform/port/CrashKeyUp.h"
#include "platform/port/GpioCalls.h"

struct gpiod_chip;
struct gpiod_line;

// The GPIO calls through libgpiod and the kernel's GPIO character device. The key line is
// left inactive on a crash signal too.
class LibgpiodCalls : public GpioCalls {
public:
    LibgpiodCalls() = default;
    ~LibgpiodCalls() override;
    LibgpiodCalls(const LibgpiodCalls&) = delete;
    LibgpiodCalls& operator=(const LibgpiodCalls&) = delete;

    int openChip(const QByteArray& chip) override;
    int requestKeyLine(unsigned offset, bool activeLow) override;
    int requestInputLine(unsigned offset, bool activeLow) override;
    int setKeyLine(bool active) override;
    int readInputLine(bool& active) override;

private:
    gpiod_chip* chip_ = nullptr;
    int keyFd_ = -1; // the key line's handle; a crash signal sets the line inactive through it
    CrashKeyUpWatch crashWatch_ = Unwatched;
    gpiod_line* inputLine_ = nullptr;
};

/*
 * Turns each written value into key and PTT setter calls, with PTT rising before the key is set
 * and falling after. keyDown_ and pttOn_ hold the last settings that succeeded, and release reads
 * them.
 */
#include "platform/port/common/KeyAndPttLines.h"

#include "platform/port/common/PortIo.h"
#include "platform/runtime/RunTimeError.h"

#include <utility>

KeyAndPttLines::KeyAndPttLines(bool hasPtt, LineSetter setKey, LineSetter setPtt)
    : hasPtt_(hasPtt), setKey_(std::move(setKey)), setPtt_(std::move(setPtt))
{
}

void KeyAndPttLines::write(std::int16_t value)
{
    const bool keyDown = value & KeyBit;
    const bool pttOn = hasPtt_ && (value & PttBit);
    if (pttOn && !pttOn_)
        switchPtt(true);
    try {
        setKey_(keyDown);
    } catch (const RunTimeError&) {
        // When the key setter throws, PTT still goes off if this value turns it off. For example,
        // with PTT on, writing 0 makes the key call throw, PTT is switched off, and the key's
        // error is rethrown.
        if (!pttOn && pttOn_) {
            try {
                switchPtt(false);
            } catch (const RunTimeError&) {
                // the key's failure is the one raised; the backend has said both
            }
        }
        throw;
    }
    keyDown_ = keyDown;
    if (!pttOn && pttOn_)
        switchPtt(false);
}

void KeyAndPttLines::release()
{
    if (keyDown_ || pttOn_)
        write(0);
}

void KeyAndPttLines::switchPtt(bool on)
{
    setPtt_(on);
    pttOn_ = on;
}

#pragma once

#include "platform/runtime/RunTimeError.h"

#include <functional>

// The run-time error number the action raised; 0 when it raised none.
inline int raisedErrorNumber(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RunTimeError& error) {
        return error.number();
    }
    return 0;
}

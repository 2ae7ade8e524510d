#pragma once

#include "core/Velkor1.h"

#include <array>
#include <string>

// A mode's name, for the names of table cases.
inline std::string modeName(int mode)
{
    static const std::array<const char*, Modes::KeyboardKey + 1> names{
        "Idle", "TextFile", "Reading", "Paris", "AllCodes", "KeyboardText", "KeyboardKey"};
    return names.at(static_cast<std::size_t>(mode));
}

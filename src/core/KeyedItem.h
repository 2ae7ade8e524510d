#pragma once

#include <cstdint>
#include <optional>

// Lengths of a character's parts in ns, and PTT with them: the timing a logger asks for in
// place of the speed slider's.
struct LineTiming {
    std::int64_t dit = 0;
    std::int64_t dah = 0;
    std::int64_t elementGap = 0;
    // Silence after a character's last element gap.
    std::int64_t letterRest = 0;
    std::int64_t wordSpace = 0;
    // PTT (bit 1 of the data register) is on with every write.
    bool ptt = false;
    // PTT goes up this long before the character's first mark, from its write.
    std::int64_t pttLead = 0;
};

// What a source hands the keyer next.
struct KeyedItem {
    enum class Kind {
        // The character's code, whatever it holds (nothing for a character the table lacks).
        Character,
        // A character of text: its code when it has one, else a word space (a blank).
        TextCharacter,
        WordSpace,
        // Silence of a given length, the key up.
        Silence,
    };

    Kind kind = Kind::Character;
    // A character's place in the code table.
    int charCode = 0;
    // A silence's length in ns.
    std::int64_t silence = 0;
    // Nothing: the speed slider's units.
    std::optional<LineTiming> timing;

    static KeyedItem character(int charCode) { return {Kind::Character, charCode, 0, std::nullopt}; }
    static KeyedItem textCharacter(int charCode, std::optional<LineTiming> timing = std::nullopt)
    {
        return {Kind::TextCharacter, charCode, 0, timing};
    }
    static KeyedItem wordSpace() { return {Kind::WordSpace, 0, 0, std::nullopt}; }
    static KeyedItem silenceOf(std::int64_t nanoseconds, const LineTiming& timing)
    {
        return {Kind::Silence, 0, nanoseconds, timing};
    }
};

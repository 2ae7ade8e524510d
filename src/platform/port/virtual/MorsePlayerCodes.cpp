/*
 * Maps a character to its international Morse pattern through three lookups. Letters and digits
 * index fixed arrays by their offset from 'A' or '0'. Any other character is searched for in a
 * short table of signs, and a character found in none of them gets nullptr.
 */
#include "platform/port/virtual/MorsePlayerCodes.h"

namespace {

struct SignCode {
    char sign;
    const char* code;
};

// Indexed by the letter's offset from 'A', so the entries must stay in alphabetical order.
constexpr const char* LetterCodes[26] = {
    ".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",   ".---", "-.-",  ".-..", "--",
    "-.",   "---",  ".--.", "--.-", ".-.", "...",  "-",    "..-",  "...-", ".--",  "-..-", "-.--", "--..",
};

constexpr const char* DigitCodes[10] = {
    "-----", ".----", "..---", "...--", "....-", ".....", "-....", "--...", "---..", "----.",
};

constexpr SignCode SignCodes[] = {
    {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."},  {'\'', ".----."}, {'!', "-.-.--"},
    {'/', "-..-."},  {'(', "-.--."},  {')', "-.--.-"},  {'&', ".-..."},   {':', "---..."},
    {';', "-.-.-."}, {'=', "-...-"},  {'+', ".-.-."},   {'-', "-....-"},  {'_', "..--.-"},
    {'"', ".-..-."}, {'$', "...-..-"}, {'@', ".--.-."},
};

} // namespace

const char* internationalMorse(QChar character)
{
    // Upper-casing first lets 'b' and 'B' reach the same entry: 'B' - 'A' gives index 1.
    const char16_t unit = character.toUpper().unicode();
    if (unit >= u'A' && unit <= u'Z')
        return LetterCodes[unit - u'A'];
    if (unit >= u'0' && unit <= u'9')
        return DigitCodes[unit - u'0'];
    // A linear search of the short sign table, comparing each sign's char widened to char16_t with
    // the character; the first match wins.
    for (const SignCode& sign : SignCodes) {
        if (unit == static_cast<char16_t>(sign.sign))
            return sign.code;
    }
    return nullptr;
}

#pragma once

#include <QChar>

// The international Morse code of a letter (either case), digit or common sign, written
// with '.' for a dit and '-' for a dah; nullptr for a character that has none.
const char* internationalMorse(QChar character);

#pragma once

#include <QChar>

// The international Morse code of a letter (either case), digit or common sign, written
// with '.' for a dit and '-' for a dah; nullptr for a character that has none.
// The virtual unit's player keeps this table of its own on purpose, apart from the code file
// the program sends from: an edited VelkorCode.txt cannot then hide a fault in the reader.
const char* internationalMorse(QChar character);

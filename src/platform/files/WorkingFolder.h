#pragma once

#include <QByteArray>

// The folder the program was started in, as the system names it: its bytes may be any an older
// system wrote, which no text decoding would give back. Throws RunTimeError when the folder
// cannot be named (it has been removed, or a folder above it may not be read).
QByteArray currentFolder();

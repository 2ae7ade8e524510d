#pragma once

#include <QByteArrayView>
#include <QString>

// Outside input (a datagram, an environment variable, an argument, a name from a file) as a line
// that quotes it shows it: UTF-8 as it is, but every control character and every byte that is
// not part of valid UTF-8 as \xNN of its bytes, so that a terminal shows an escape sequence, a
// bell or a carriage return instead of acting on it. The controls are C0, DEL and C1, and the
// line separators and bidirectional overrides that reorder what follows them on the screen.
QString escapedInput(QByteArrayView bytes);
// The same for input already read as text.
QString escapedInput(const QString& text);

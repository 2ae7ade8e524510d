#pragma once

#include <QByteArray>
#include <QList>

// Other programs of the system, named and handed their arguments in bytes, so that a path
// reaches them exactly as the system gave it, whatever its encoding.

// The path of the executable file of that name in a folder of PATH, the first in PATH's
// order; empty when there is none.
QByteArray programOnPath(const QByteArray& name);

// Starts the program on the arguments without waiting for it; it is never left as this
// program's child, and runs on after this program ends. Throws RunTimeError with the
// platform's number when it cannot be started.
void startDetached(const QByteArray& program, const QList<QByteArray>& arguments);

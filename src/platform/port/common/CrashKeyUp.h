#pragma once

#include <csignal>

// Keeps a key line from staying down, or PTT on, when the process dies on a signal (SIGTERM,
// SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT): the handler puts D0 up
// and D1 off on every watched line, then lets the signal take its default course. A signal the
// process ignores stays ignored. The handler sees the lines only through a process-wide table,
// as a signal handler must, and makes only async-signal-safe calls. SIGKILL cannot be caught.

// How the handler puts one key line up, or PTT off.
enum class CrashKeyUpAction : int {
    SerialLines = 1, // TIOCMBIC of the lines in value (the key line and PTT) on fd
    ParportData,     // PPWDATA on fd of value, the data byte last written, with D0 and D1 cleared
    GpioHandle,      // the output line of the line-handle fd (the key or PTT) set inactive
    LogLine,         // when value (the byte last written) has D0 or D1 set, "<ns> <address>
                     // <value less D0 and D1>" appended to fd with the monotonic time
};

// A watched key line; Unwatched when the table was full (the line is then not put up).
using CrashKeyUpWatch = int;
constexpr CrashKeyUpWatch Unwatched = -1;

// Installs the handlers on first use.
CrashKeyUpWatch watchKeyLineOnCrash(CrashKeyUpAction action, int fd, int address, int value);
// The byte last written to a watched line (or its lines), which the handler goes by.
void updateKeyLineOnCrash(CrashKeyUpWatch watch, int value);
// The handler leaves the line alone from now on; its fd may be closed.
void forgetKeyLineOnCrash(CrashKeyUpWatch watch);

#pragma once

// Keeps a serial key line from staying down when the process dies on SIGSEGV, SIGABRT,
// SIGTERM or SIGINT: the handler lowers the lines and lets the signal take its default course.
// The handler sees the device only through process-wide state, as a signal handler must.

// Installs the handlers on first use; later calls only change the device and lines.
void lowerSerialLinesOnCrash(int fd, int lines);
// The handlers stay but lower nothing.
void forgetSerialLinesOnCrash();

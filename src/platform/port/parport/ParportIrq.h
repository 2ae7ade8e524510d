#pragma once

#include <QString>

// Whether the kernel gave the parallel port of this ppdev node (/dev/parportN) an IRQ, from
// <root>/proc/sys/dev/parport/parportN/irq: a number, -1 for none. A port without one
// cannot interrupt as nAck changes.
bool parportHasIrq(const QString& root, const QString& deviceNode);

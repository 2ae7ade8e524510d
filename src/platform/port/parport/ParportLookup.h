#pragma once

#include <QString>
#include <optional>

// The ppdev device node of the parallel port the kernel lists at this base address, from
// <root>/proc/sys/dev/parport/parportN/base-addr. The node is "/dev/parportN", under the
// root when the root is not "/". Empty when the kernel lists no port at that base.
std::optional<QString> parportDeviceForBase(const QString& root, int base);

#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A root holding the kernel's list of parallel ports (proc/sys/dev/parport) and their
// device nodes (dev/), as plain files, for tests that must never touch real ports.
class FakeParportTree {
public:
    QString root() const { return dir_.path(); }

    // Lists parportN at the base, its base-addr file holding this text.
    void listPort(int index, const QByteArray& baseAddrText)
    {
        const QString portDir = QStringLiteral("proc/sys/dev/parport/parport%1").arg(index);
        ASSERT_TRUE(QDir(root()).mkpath(portDir));
        writeFile(portDir + QStringLiteral("/base-addr"), baseAddrText);
    }

    // The IRQ the kernel lists for parportN, as it writes it ("7\n", "-1\n" for none).
    void listIrq(int index, const QByteArray& irqText)
    {
        writeFile(QStringLiteral("proc/sys/dev/parport/parport%1/irq").arg(index), irqText);
    }

    // A plain file where the device node would be: it opens, but ppdev ioctls fail on it.
    QString addNode(int index)
    {
        EXPECT_TRUE(QDir(root()).mkpath(QStringLiteral("dev")));
        const QString node = QStringLiteral("dev/parport%1").arg(index);
        writeFile(node, {});
        return nodePath(index);
    }

    QString nodePath(int index) const
    {
        return QDir(root()).filePath(QStringLiteral("dev/parport%1").arg(index));
    }

    void writeFile(const QString& relativePath, const QByteArray& content)
    {
        QFile file(QDir(root()).filePath(relativePath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private:
    QTemporaryDir dir_;
};

/*
 * Reads the node's irq file under root. A file that cannot be opened, text that is not a number,
 * or a negative number such as -1 all mean no IRQ.
 */
#include "platform/port/parport/ParportIrq.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool parportHasIrq(const QString& root, const QString& deviceNode)
{
    const QString port = QFileInfo(deviceNode).fileName();
    QFile irqFile(QDir(root).filePath(QStringLiteral("proc/sys/dev/parport/%1/irq").arg(port)));
    if (!irqFile.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const int irq = QString::fromLatin1(irqFile.read(64)).trimmed().toInt(&ok);
    return ok && irq >= 0;
}

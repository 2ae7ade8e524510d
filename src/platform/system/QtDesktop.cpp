#include "platform/system/QtDesktop.h"

#include "platform/runtime/RunTimeError.h"
#include "platform/system/DetachedProgram.h"

#include <QApplication>
#include <QMessageBox>
#include <cerrno>
#include <sys/stat.h>

namespace {

QMessageBox::Icon toBoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Message texts break their lines with carriage returns.
QString withLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

void QtDesktop::beep()
{
    QApplication::beep();
}

MessageAnswer QtDesktop::messageBox(const QString& text, MessageIcon icon, MessageButtons buttons)
{
    const QMessageBox::StandardButtons choice = buttons == MessageButtons::RetryCancel
        ? QMessageBox::Retry | QMessageBox::Cancel
        : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(toBoxIcon(icon), QStringLiteral("Velkor"), withLineBreaks(text), choice);
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case QMessageBox::Retry: return MessageAnswer::Retry;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}

// The file is handed to xdg-open, which starts the program the desktop has set for its type,
// by the bytes of its path. A missing file is reported here: xdg-open would fail out of sight.
// Without xdg-open no program can be asked, however present the file is.
void QtDesktop::startEditor(const QByteArray& nativePath)
{
    struct stat status {};
    if (::stat(nativePath.constData(), &status) != 0)
        throw RunTimeError::fromErrno(errno);
    const QByteArray opener = programOnPath("xdg-open");
    if (opener.isEmpty())
        throw RunTimeError(ErrorNumber::CannotPerformOperation, QStringLiteral("no program is set to open text files"));
    startDetached(opener, {nativePath});
}

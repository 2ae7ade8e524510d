#include "platform/system/QtDesktop.h"

#include "platform/runtime/RunTimeError.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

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

// The file is handed to xdg-open, which starts the program the desktop has set for its type.
// Without xdg-open no program can be asked, however present the file is.
void QtDesktop::startEditor(const QString& nativePath)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !QProcess::startDetached(opener, {nativePath}))
        throw RunTimeError(ErrorNumber::CannotPerformOperation,
                           QStringLiteral("no program is set to open text files"));
}

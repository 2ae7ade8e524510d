#include "platform/system/QtDesktop.h"

#include "platform/runtime/RunTimeError.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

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

void QtDesktop::startEditor(const QString& nativePath)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(nativePath)))
        throw RunTimeError::withNumber(ErrorNumber::FileNotFound);
}

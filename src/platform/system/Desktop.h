#pragma once

#include <QByteArray>
#include <QString>

enum class MessageIcon { Information, Exclamation, Critical };
enum class MessageButtons { Ok, RetryCancel };
enum class MessageAnswer { Ok, Retry, Cancel };

// Desktop services: the system beep, message boxes titled "Velkor", and the text editor.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void beep() = 0;
    // Shows a modal box and returns the button pressed.
    virtual MessageAnswer messageBox(const QString& text, MessageIcon icon,
                                     MessageButtons buttons = MessageButtons::Ok) = 0;
    // Starts the text editor on a native file path, given as the system names it, without
    // waiting for it. Throws RunTimeError when the file is not there or the editor cannot be
    // started.
    virtual void startEditor(const QByteArray& nativePath) = 0;
};

#pragma once

#include "platform/system/Desktop.h"

class QWidget;

// The real desktop: the system beep, modal message boxes and the user's text editor, which is
// whatever program xdg-open (found on PATH) starts for a text file.
class QtDesktop : public Desktop {
public:
    void beep() override;
    MessageAnswer messageBox(const QString& text, MessageIcon icon, MessageButtons buttons) override;
    void startEditor(const QByteArray& nativePath) override;
};

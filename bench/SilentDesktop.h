#pragma once

#include "platform/system/Desktop.h"

// Nothing to see or hear while measuring.
class SilentDesktop : public Desktop {
public:
    void beep() override {}
    MessageAnswer messageBox(const QString&, MessageIcon, MessageButtons) override { return MessageAnswer::Ok; }
    void startEditor(const QByteArray&) override {}
};

#pragma once

#include "platform/system/Desktop.h"

#include <QByteArray>
#include <QString>
#include <deque>
#include <vector>

// Records every beep, message box and editor start; answers boxes as the test scripts.
class FakeDesktop : public Desktop {
public:
    struct Box {
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
    };

    void beep() override { ++beeps; }
    MessageAnswer messageBox(const QString& text, MessageIcon icon, MessageButtons buttons) override;
    void startEditor(const QByteArray& nativePath) override;

    // Answers for the next Retry/Cancel boxes, in order; Cancel once they run out.
    std::deque<MessageAnswer> scriptedAnswers;
    // When set, the next editor start fails with this error number.
    int failEditorWith = 0;

    int beeps = 0;
    std::vector<Box> boxes;
    std::vector<QByteArray> editorStarts;
};

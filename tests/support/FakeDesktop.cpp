/*
 * Fakes the desktop's message box and editor start, recording each call and answering as the test
 * has scripted.
 */
#include "FakeDesktop.h"

#include "platform/runtime/RunTimeError.h"

MessageAnswer FakeDesktop::messageBox(const QString& text, MessageIcon icon, MessageButtons buttons)
{
    // The box is recorded before it is answered, whatever its buttons.
    boxes.push_back({text, icon, buttons});
    // An OK-only box answers Ok without using up a scripted answer.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (scriptedAnswers.empty())
        return MessageAnswer::Cancel;
    const MessageAnswer answer = scriptedAnswers.front();
    scriptedAnswers.pop_front();
    return answer;
}

void FakeDesktop::startEditor(const QByteArray& nativePath)
{
    if (failEditorWith != 0) {
        const int number = failEditorWith;
        // Cleared before throwing, so only the next start fails.
        failEditorWith = 0;
        throw RunTimeError::withNumber(number);
    }
    editorStarts.push_back(nativePath);
}

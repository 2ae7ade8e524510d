#include "sources/TextFileSource.h"

#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/StopHandler.h"
#include "core/Velkor1.h"
#include "platform/system/Desktop.h"
#include "sources/UpperCase.h"
#include "widgets/ColourButton.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QTimer>

TextFileSource::TextFileSource(Velkor1& state, MainControls& controls, Keyer& keyer, BusyGuard& guard,
                               ActivityFiles& files, FileAccess& fileAccess, Desktop& desktop, StopHandler& stop)
    : state_(state), controls_(controls), keyer_(keyer), guard_(guard), files_(files), fileAccess_(fileAccess),
      desktop_(desktop), stop_(stop)
{
}

void TextFileSource::Start_Click()
{
    if (!guard_.admit(GuardedAction::SendTextFile))
        return;
    const QString path = state_.SlotPath.at(static_cast<std::size_t>(state_.FileSlot));
    if (path == SharedTexts::NoFileSelected) {
        // Nothing starts, so the mode stays idle rather than locking every button until Stop.
        desktop_.beep();
        desktop_.messageBox(SharedTexts::NoFileSelected, MessageIcon::Exclamation);
        controls_.VelkorDirectory[0]->setFocus();
        return;
    }
    state_.Mode = Modes::TextFile;
    files_.closeAll();
    keyer_.BeginSession();
    controls_.Start->setBackColour(state_.ColourSelected);
    files_.sending = fileAccess_.openForReading(path);
    controls_.Timer1->start();
}

void TextFileSource::TextFileStep()
{
    if (state_.TextPos == 0) {
        if (!files_.sending || files_.sending->atEnd()) {
            // The transmission ends once its last character is keyed, so Stop drops none of it.
            if (!keyer_.keying())
                endOfFile();
            return;
        }
        const QString line = files_.sending->readLine();
        controls_.Text1->showLine(line);
        state_.WorkText = upperCaseLatin1(line) + QLatin1Char(' ');
        state_.TextPos = 1;
    }
    SendText();
    if (state_.TextPos > state_.WorkText.size())
        state_.TextPos = 0;
}

void TextFileSource::endOfFile()
{
    files_.closeAll();
    controls_.Timer1->stop();
    stop_.StopIt_Click();
    desktop_.beep();
    desktop_.messageBox(QStringLiteral("Transmission ended"), MessageIcon::Exclamation);
}

void TextFileSource::SendText()
{
    state_.CharCode = state_.WorkText.at(state_.TextPos - 1).unicode();
    if (!state_.CodeTable.at(static_cast<std::size_t>(state_.CharCode)).isEmpty()) {
        keyer_.SendCharacter();
        keyer_.MinuteTest();
    } else {
        keyer_.SendWordGap();
    }
    ++state_.TextPos;
}

/*
 * Keys a chosen text file one character per timer tick. The click checks that the current slot
 * holds a file, closes any open files, starts the session and opens the file for the ticks. A tick
 * with TextPos at 0 reads, shows and upper-cases the next line before sending. TextPos then walks
 * the line from 1 and returns to 0 past its end. At end of file the mode ends only once the keyer
 * has stopped keying.
 */
#include "sources/TextFileSource.h"

#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/RecordParts.h"
#include "core/SendingView.h"
#include "core/StopHandler.h"
#include "platform/system/Desktop.h"
#include "sources/TimerDispatch.h"
#include "sources/UpperCase.h"
#include "widgets/ColourButton.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QTimer>

TextFileSource::TextFileSource(SourceWiring wiring, TextPart& text, const SelectionPart& selection,
                               ActivityFiles& files, FileAccess& fileAccess, Desktop& desktop, StopHandler& stop)
    : wiring_(wiring), text_(text), selection_(selection), files_(files), fileAccess_(fileAccess), desktop_(desktop),
      stop_(stop)
{
}

void TextFileSource::Start_Click()
{
    if (!wiring_.guard.admit(GuardedAction::SendTextFile))
        return;
    const QString path = selection_.SlotPath.at(static_cast<std::size_t>(selection_.FileSlot));
    if (path == SharedTexts::NoFileSelected) {
        // Nothing starts, so the mode stays idle rather than locking every button until Stop.
        desktop_.beep();
        desktop_.messageBox(SharedTexts::NoFileSelected, MessageIcon::Exclamation);
        wiring_.controls.VelkorDirectory[0]->setFocus();
        return;
    }
    wiring_.guard.enterMode(Modes::TextFile);
    files_.closeAll();
    wiring_.view.BeginSession();
    wiring_.controls.Start->setBackColour(wiring_.palette.ColourSelected);
    files_.sending = fileAccess_.openForReading(path);
    wiring_.dispatch.drive(*this);
}

void TextFileSource::keyNext()
{
    // A TextPos of 0 means no line is pending, so a new one is read first.
    if (text_.TextPos == 0) {
        if (!files_.sending || files_.sending->atEnd()) {
            // The transmission ends once its last character is keyed, so Stop drops none of it.
            if (!wiring_.keyer.keying())
                endOfFile();
            return;
        }
        const QString line = files_.sending->readLine();
        wiring_.controls.Text1->showLine(line);
        // The added blank makes each line end in a word space, so the last word of one line is
        // kept apart from the first word of the next.
        text_.WorkText = upperCaseLatin1(line) + QLatin1Char(' ');
        text_.TextPos = 1;
    }
    SendText();
    // For example, "AB " has size 3: after its third character TextPos becomes 4, which is greater
    // than 3, so the next tick reads a new line.
    if (text_.TextPos > text_.WorkText.size())
        text_.TextPos = 0;
}

void TextFileSource::keyingFailed()
{
    stop_.StopIt_Click();
}

void TextFileSource::endOfFile()
{
    files_.closeAll();
    wiring_.controls.Timer1->stop();
    stop_.StopIt_Click();
    desktop_.beep();
    desktop_.messageBox(QStringLiteral("Transmission ended"), MessageIcon::Exclamation);
}

void TextFileSource::SendText()
{
    wiring_.keyer.send(KeyedItem::textCharacter(text_.WorkText.at(text_.TextPos - 1).unicode()));
    ++text_.TextPos;
}

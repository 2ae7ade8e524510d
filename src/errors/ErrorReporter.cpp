/*
 * Runs handlers' risky steps and shows their run-time errors in the error window. trap catches a
 * RunTimeError, reports it, then runs the exit steps under trap again. report shows and raises the
 * window, then fills it. waitresponse sets the note's advice, copies the context and advice into
 * the labels and clears the note for the next error.
 */
#include "errors/ErrorReporter.h"

#include "core/ErrorNote.h"
#include "core/RecordParts.h"
#include "errors/Advice.h"
#include "widgets/ErrorControls.h"
#include "platform/system/Desktop.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/ColourLabel.h"
#include "widgets/MainControls.h"

#include <QWidget>

ErrorReporter::ErrorReporter(ErrorNote& errorNote, const SelectionPart& selection, ErrorControls& window,
                             MainControls& mainWindow, Desktop& desktop)
    : errorNote_(errorNote), selection_(selection), window_(window), mainWindow_(mainWindow), desktop_(desktop)
{
}

void ErrorReporter::trap(const std::function<void()>& steps, const std::function<void()>& exitSteps)
{
    try {
        steps();
    } catch (const RunTimeError& error) {
        report(error);
        if (exitSteps)
            trap(exitSteps);
    }
}

void ErrorReporter::report(const RunTimeError& error)
{
    window_.VelkorShowError->show();
    window_.VelkorShowError->raise();
    waitresponse(error);
}

void ErrorReporter::waitresponse(const RunTimeError& error)
{
    desktop_.beep();
    window_.Label2->setText(error.description());
    window_.Label3->setText(QStringLiteral("Error number ") + QString::number(error.number()));
    const ErrorPart& lines = errorNote_.lines();
    // The advice passed in is the one left from before, which chooseAdvice keeps for unlisted
    // numbers.
    errorNote_.setAdvice(chooseAdvice(error.number(), lines.ErrorContext, lines.ErrorAdvice));
    window_.Label7->setText(lines.ErrorContext);
    window_.Label1->setText(lines.ErrorAdvice);
    // Cleared only after the labels are filled, so the next report starts with no context unless
    // one is set anew.
    errorNote_.clear();
}

void ErrorReporter::Exit_Click()
{
    window_.VelkorShowError->hide();
    mainWindow_.Velkor->show();
    mainWindow_.Velkor->raise();
    // Brings the main window back in front once the error window is hidden.
    mainWindow_.Velkor->activateWindow();
}

void ErrorReporter::Label7_DblClick()
{
    desktop_.beep();
    // at() throws std::out_of_range if FileSlot is outside 0 to 3.
    const QString path = selection_.SlotPath.at(static_cast<std::size_t>(selection_.FileSlot));
    desktop_.messageBox(QStringLiteral("Full path name = \r\r") + path, MessageIcon::Information);
}

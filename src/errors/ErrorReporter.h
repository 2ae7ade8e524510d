#pragma once

#include <functional>

class Desktop;
class ErrorNote;
class RunTimeError;
struct ErrorControls;
struct MainControls;
struct SelectionPart;

// Reports run-time errors in the error window: the platform's number and description
// beside the operation under way and a line of advice.
class ErrorReporter {
public:
    // A report takes the note's two lines and clears them; the selection names the file whose
    // full path the context label shows on a double click.
    ErrorReporter(ErrorNote& errorNote, const SelectionPart& selection, ErrorControls& window,
                  MainControls& mainWindow, Desktop& desktop);

    // Runs a handler's risky steps; a run-time error is reported and the handler's
    // exit steps run after the report. Files the failed steps opened close as they unwind;
    // the text being sent and the recording of a running mode stay open.
    void trap(const std::function<void()>& steps, const std::function<void()>& exitSteps = {});

    // Shows the window without making it modal and fills it.
    void report(const RunTimeError& error);
    // Fills the window from the error, the operation under way and the advice.
    void waitresponse(const RunTimeError& error);

    void Exit_Click();
    void Label7_DblClick();

private:
    ErrorNote& errorNote_;
    const SelectionPart& selection_;
    ErrorControls& window_;
    MainControls& mainWindow_;
    Desktop& desktop_;
};

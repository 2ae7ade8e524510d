/*
 * Returns the window to idle in a fixed order: colours and notices, the timer, the recording's
 * closing lines when reading, the text and files, the key line, and last the busy guard. Each
 * failing step is caught so the later steps still run. Only the first failure is rethrown, after
 * leaveMode. The hook from setBeforeClosingRecording runs just before the recording's closing
 * lines.
 */
#include "core/StopHandler.h"

#include "core/ActivityFiles.h"
#include "core/KeyingExecutor.h"
#include "core/BusyGuard.h"
#include "core/RecordParts.h"
#include "platform/system/Clock.h"
#include "platform/port/common/PortIo.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/MainControls.h"

#include <QTimer>
#include <optional>
#include <utility>

StopHandler::StopHandler(StopParts parts, MainControls& controls, ActivityFiles& files, PortIo& port, Clock& clock,
                         KeyingExecutor& keying, BusyGuard& guard)
    : parts_(parts), controls_(controls), files_(files), port_(port), clock_(clock), keying_(keying), guard_(guard)
{
}

void StopHandler::StopIt_Click()
{
    for (ColourButton* button : {controls_.ReadMorse, controls_.Start, controls_.Paris, controls_.SendAll,
                                 controls_.TextKey, controls_.MorseKey, controls_.SetRate})
        button->setBackColour(parts_.palette.ColourReady);
    for (ColourButton* button : {controls_.VelkorDirectory[0], controls_.ViewText, controls_.EditScales})
        button->setBackColour(parts_.palette.ColourSelected);
    controls_.StopIt->setBackColour(parts_.palette.ColourDimmed);
    controls_.Label3->hide();
    controls_.Label14->hide();
    controls_.Label7->hide();
    controls_.Timer1->stop();

    // A failure of the recording or the port must not leave the mode running:
    // the steps go on and the first failure is raised at the end for the caller to report.
    std::optional<RunTimeError> failure;
    // Only reading keeps a recording with closing lines to write.
    if (parts_.activity.Mode == Modes::Reading) {
        try {
            writeRecordingEnd();
        } catch (const RunTimeError& error) {
            failure = error;
        }
    }
    parts_.text.WorkText.clear();
    files_.closeAll();
    parts_.text.TextPos = 0;
    try {
        const auto address = static_cast<std::int16_t>(parts_.registers.PortData);
        // When the keying takes the key-up after its current step, nothing is written here;
        // otherwise keyUpEveryPort is called at once with the current address.
        if (!keying_.keyUpAfterCurrentStep(address))
            keyUpEveryPort(port_, address);
    } catch (const RunTimeError& error) {
        // A recording failure caught earlier is the one rethrown.
        if (!failure)
            failure = error;
    }
    // Runs even after a failure, so the mode is always left.
    guard_.leaveMode();
    if (failure)
        throw *failure;
}

void StopHandler::setBeforeClosingRecording(std::function<void()> beforeClosing)
{
    beforeClosingRecording_ = std::move(beforeClosing);
}

void StopHandler::writeRecordingEnd()
{
    // Without an open recording nothing is written and the hook does not run.
    if (!files_.recording)
        return;
    if (beforeClosingRecording_)
        beforeClosingRecording_();
    files_.recording->writeLine(QString());
    files_.recording->writeLine(QStringLiteral("Recording ended ") + clock_.timeOfDay() + QLatin1Char(' ') + clock_.date());
}

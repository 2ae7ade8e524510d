/*
 * Handles Quit: files are closed, keying is aborted and the key line is raised on every port
 * before the end callback runs.
 */
#include "startup/Shutdown.h"

#include "core/ActivityFiles.h"
#include "core/KeyingExecutor.h"
#include "core/RecordParts.h"
#include "platform/port/common/PortIo.h"
#include "platform/runtime/RunTimeError.h"

#include <QTextStream>

Shutdown::Shutdown(const PortPart& registers, ActivityFiles& files, PortIo& port, KeyingExecutor& keying,
                   std::function<void()> endProgram)
    : registers_(registers), files_(files), port_(port), keying_(keying), endProgram_(std::move(endProgram))
{
}

void Shutdown::Quit_Click()
{
    files_.closeAll();
    endKeying();
    endProgram_();
}

void Shutdown::endKeying()
{
    // Keying is aborted before the line is raised, so no remaining step keys after it.
    keying_.abort();
    // A failed port write is only reported, so Quit still ends the program.
    try {
        keyUpEveryPort(port_, static_cast<std::int16_t>(registers_.PortData));
    } catch (const RunTimeError& error) {
        // Say why the line may still be down.
        QTextStream(stderr) << "velkor: could not raise the key line: " << error.description() << '\n';
    }
}

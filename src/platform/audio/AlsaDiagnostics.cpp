/*
 * Hands libasound a handler that discards every error message it reports.
 */
#include "platform/audio/AlsaDiagnostics.h"

#include <alsa/asoundlib.h>

namespace {

void ignoreDiagnostic(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void silenceAlsaDiagnostics()
{
    snd_lib_error_set_handler(ignoreDiagnostic);
}

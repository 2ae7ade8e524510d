#pragma once

// Keeps libasound's own diagnostics off standard error: Velkor says in one line of its own what
// failed, naming the device.
void silenceAlsaDiagnostics();

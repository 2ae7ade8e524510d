#pragma once

#include "platform/runtime/LineSink.h"
#include "platform/runtime/TimingPriority.h"
#include "tone/AudioInputChoice.h"
#include "tone/AudioListener.h"

#include <memory>

// Opens the audio the choice names: its WAV file (a regular file) played in real time as it is
// read, or else its ALSA capture device. Each failure names the file or device.
AudioListener::SourceOpener audioSourceOpener(const AudioInputChoice& choice);

// The audio input the text of VELKOR_INPUT asks for; none for the port's own input line. A device
// is listened to at once, so that its tone can be seen before reading; a file plays from the
// first watch of the input, so that reading hears it from its start. A choice that is not
// understood or a device that cannot be opened is said on the sink, and watching the input then
// raises the error, as a port that cannot be opened does.
std::unique_ptr<AudioListener> audioInputFor(const QString& choice, TimingPriority& threadPriority,
                                             const LineSink& sayOnStandardError);

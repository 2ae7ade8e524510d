/*
 * Builds the AudioListener for the VELKOR_INPUT text. readAudioInputChoice decides the choice, and
 * audioSourceOpener turns it into an opener that runs on the listening thread. audioInputFor
 * starts a device at once, while a file waits for a watch.
 */
#include "tone/AudioInputSource.h"

#include "platform/audio/AlsaCapture.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/WavPlayback.h"
#include "platform/runtime/RunTimeError.h"

#include <QFile>

AudioListener::SourceOpener audioSourceOpener(const AudioInputChoice& choice)
{
    if (!choice.file.isEmpty())
        return [path = QFile::encodeName(choice.file)]() -> std::unique_ptr<SampleSource> {
            return std::make_unique<WavPlayback>(openWavFile(path));
        };
    return [device = choice.device.toLocal8Bit()]() -> std::unique_ptr<SampleSource> {
        return std::make_unique<AlsaCapture>(device);
    };
}

std::unique_ptr<AudioListener> audioInputFor(const QString& choice, TimingPriority& threadPriority,
                                             const LineSink& sayOnStandardError)
{
    QString whyNot;
    const std::optional<AudioInputChoice> audio = readAudioInputChoice(choice, whyNot);
    if (!whyNot.isEmpty()) {
        sayOnStandardError(QStringLiteral("velkor: ") + whyNot);
        // Text that is not understood becomes a listener whose opener always throws this error, so
        // that the first watch raises it.
        const RunTimeError refusal(ErrorNumber::DeviceUnavailable, whyNot);
        return std::make_unique<AudioListener>(
            [refusal]() -> std::unique_ptr<SampleSource> { throw refusal; }, std::nullopt, threadPriority);
    }
    if (!audio)
        return nullptr;
    auto listener = std::make_unique<AudioListener>(audioSourceOpener(*audio), audio->pitchHz, threadPriority);
    if (audio->file.isEmpty()) {
        // A device that fails to open is only reported; the listener is still returned, and a
        // later watch tries to open the device again.
        try {
            listener->listen();
        } catch (const RunTimeError& error) {
            sayOnStandardError(QStringLiteral("velkor: audio input: ") + error.description());
        }
    }
    return listener;
}

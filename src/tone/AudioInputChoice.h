#pragma once

#include <QString>
#include <optional>

// Where the input line is heard, as VELKOR_INPUT asks: "audio[:device=PCM][,pitch=HZ|auto][,file=PATH]".
struct AudioInputChoice {
    // The ALSA capture PCM.
    QString device = QStringLiteral("default");
    // A WAV file played in real time instead of a device, when given.
    QString file;
    // The tone's pitch; searched for when none.
    std::optional<double> pitchHz;
};

// The audio input that the text of VELKOR_INPUT asks for; nothing for the port's own input line
// (an empty text or "port"), and nothing with whyNot set when the text is not understood. A device
// or file name may hold commas ("device=plughw:1,0"), but no part of it after a comma an '='.
std::optional<AudioInputChoice> readAudioInputChoice(const QString& text, QString& whyNot);

// What VELKOR_INPUT takes, for messages and --help.
QString audioInputUsage();

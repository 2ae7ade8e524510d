/*
 * Turns the VELKOR_INPUT text into an AudioInputChoice. The text after "audio:" is split at
 * commas, and each part goes to readOption with the name of the last part that held an '='. That
 * lets a part without one be glued back onto a device or file name. Any refusal leaves its reason
 * in whyNot.
 */
#include "tone/AudioInputChoice.h"

#include "platform/runtime/EscapedInput.h"

#include <QStringList>

namespace {

constexpr QLatin1String AudioWord("audio");
// The pitches the waterfall shows.
constexpr double LowestPitchHz = 200;
constexpr double HighestPitchHz = 1500;

// Takes one option; a part with no '=' after a device or file carries on its name, comma and
// all, as in "device=plughw:1,0".
bool readOption(const QString& option, const QString& previousName, AudioInputChoice& choice)
{
    const qsizetype equals = option.indexOf(QLatin1Char('='));
    // For "audio:device=plughw:1,0,pitch=700" the parts are "device=plughw:1", "0" and
    // "pitch=700"; the second lands here and makes the device "plughw:1,0".
    if (equals < 0 && previousName == QLatin1String("device")) {
        choice.device += QLatin1Char(',') + option;
        return true;
    }
    if (equals < 0 && previousName == QLatin1String("file")) {
        choice.file += QLatin1Char(',') + option;
        return true;
    }
    // A part with no '=' that follows no device or file is refused, and so is one that starts with
    // '='. So is "audio:" alone, whose only part is empty.
    if (equals <= 0)
        return false;
    const QString name = option.left(equals);
    const QString value = option.mid(equals + 1);
    if (value.isEmpty())
        return false;
    if (name == QLatin1String("device")) {
        choice.device = value;
        return true;
    }
    if (name == QLatin1String("file")) {
        choice.file = value;
        return true;
    }
    if (name != QLatin1String("pitch"))
        return false;
    if (value == QLatin1String("auto")) {
        choice.pitchHz.reset();
        return true;
    }
    bool number = false;
    const double hz = value.toDouble(&number);
    // A value that is not a number, NaN included, fails the range test as well.
    if (!number || !(hz >= LowestPitchHz && hz <= HighestPitchHz))
        return false;
    choice.pitchHz = hz;
    return true;
}

} // namespace

std::optional<AudioInputChoice> readAudioInputChoice(const QString& text, QString& whyNot)
{
    whyNot.clear();
    if (text.isEmpty() || text == QLatin1String("port"))
        return std::nullopt;
    AudioInputChoice choice;
    const bool audio = text == AudioWord || text.startsWith(AudioWord + QLatin1Char(':'));
    bool deviceGiven = false;
    if (audio && text.size() > AudioWord.size()) {
        QString previousName;
        // A name given twice keeps its later value; previousName changes only on parts that hold
        // an '='.
        for (const QString& option : text.mid(AudioWord.size() + 1).split(QLatin1Char(','))) {
            if (!readOption(option, previousName, choice)) {
                whyNot = QStringLiteral("VELKOR_INPUT %1 is not understood; use %2")
                             .arg(escapedInput(option), audioInputUsage());
                return std::nullopt;
            }
            if (option.contains(QLatin1Char('=')))
                previousName = option.left(option.indexOf(QLatin1Char('=')));
            // Once a device part is seen this stays set, even when pitch parts follow it.
            deviceGiven = deviceGiven || previousName == QLatin1String("device");
        }
    }
    if (!audio)
        whyNot = QStringLiteral("VELKOR_INPUT %1 is not understood; use %2").arg(escapedInput(text), audioInputUsage());
    else if (deviceGiven && !choice.file.isEmpty())
        whyNot = QStringLiteral("VELKOR_INPUT takes a device or a file, not both");
    if (!whyNot.isEmpty())
        return std::nullopt;
    return choice;
}

QString audioInputUsage()
{
    return QStringLiteral("port, or audio[:device=PCM][,pitch=HZ|auto][,file=PATH] with HZ from 200 to 1500");
}

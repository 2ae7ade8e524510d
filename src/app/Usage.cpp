/*
 * Decides whether the command line asks for help and builds the help text. The text's port and
 * input forms come from the port-selection and audio-input code, so they stay in step with what
 * those parts accept.
 */
#include "app/Usage.h"

#include "platform/port/PortSelection.h"
#include "tone/AudioInputChoice.h"

bool asksForUsage(const QStringList& arguments)
{
    // The first argument is the program itself and is skipped. Only an exact "--help" or "-h"
    // counts, so a form like "--help=x" does not.
    return arguments.mid(1).contains(QLatin1String("--help")) || arguments.mid(1).contains(QLatin1String("-h"));
}

QString usageText()
{
    // The %1 marker is filled by the port forms from portChoiceUsage, and %2 by the input forms
    // from audioInputUsage.
    return QStringLiteral(
               "Usage: velkor [--listen [ADDRESS:]PORT]\n"
               "Morse code keyer and reader for an interface unit on a PC port.\n"
               "\n"
               "  --listen [ADDRESS:]PORT  key for logging programs over UDP (127.0.0.1 unless an address is given)\n"
               "  -h, --help               show this and end\n"
               "\n"
               "Environment:\n"
               "  VELKOR_PORT      the port keyed and read: %1\n"
               "  VELKOR_INPUT     where Morse is read from: %2;\n"
               "                   the tone is searched for in 300-1200 Hz unless a pitch is given;\n"
               "                   a file is a 16-bit PCM WAV, mono or stereo, 8000-48000 Hz, played once\n"
               "  VELKOR_READER    how Morse is read: sequence (the default for audio), tolerant,\n"
               "                   or shortest-mark (the default for a port's input)\n"
               "  VELKOR_SIDETONE  a sidetone of that many Hz (100-4000), or off\n"
               "  VELKOR_LISTEN    as --listen\n"
               "  VELKOR_HOME      the working folder (default $XDG_DATA_HOME/velkor)\n"
               "\n"
               "See velkor(1).\n")
        .arg(portChoiceUsage(), audioInputUsage());
}

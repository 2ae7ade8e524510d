/*
 * Derives each letter's and digit's code from the tones the player really keys, so the decoder's
 * tree and the spelling back into text follow the generator's own timing; spelled() looks each
 * decoded code up by its tree node.
 */
#include "KeyedAlphabet.h"

#include "platform/port/virtual/MorsePlayer.h"

namespace {

const QString Alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");

std::vector<MorseCode> keyedCodes()
{
    std::vector<MorseCode> codes;
    for (const QChar character : Alphabet) {
        MorsePlayback playback;
        playback.text = QString(character);
        MorseCode code{0, 0};
        // A mark longer than two of these units counts as a dash, a shorter one as a dot.
        const double unit = 1.2 / playback.wordsPerMinute;
        for (const MorseTone& tone : morseTones(playback)) {
            if (!tone.mark)
                continue;
            // Elements enter from the top bit down: a dot then a dash gives 0*2+0 = 0, then 0*2+1
            // = 1, so value 1 over 2 elements.
            code.value = code.value * 2 + (tone.seconds > 2 * unit ? 1 : 0);
            ++code.elements;
        }
        codes.push_back(code);
    }
    return codes;
}

} // namespace

KeyedAlphabet::KeyedAlphabet()
    : codes_(keyedCodes())
    , tree_(codes_)
{
    // Keyed by the code's tree node, so spelled() can find a character from any decoded code.
    for (std::size_t at = 0; at < codes_.size(); ++at)
        characters_[MorseCodeTree::nodeOf(codes_[at])] = Alphabet.at(static_cast<qsizetype>(at));
}

QString KeyedAlphabet::spelled(const std::vector<DecodedCharacter>& decoded) const
{
    QString text;
    for (const DecodedCharacter& character : decoded) {
        const auto found = characters_.find(MorseCodeTree::nodeOf(character.code));
        text += found == characters_.end() ? QChar(u'*') : found->second;
        if (character.wordSpaceAfter)
            text += QLatin1Char(' ');
    }
    return text;
}

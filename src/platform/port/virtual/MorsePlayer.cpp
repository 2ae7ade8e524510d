/*
 * Turns text into timed Morse marks and spaces. PlayString and PlayFile feed characters a block at
 * a time to MorseToneStream. The stream maps each character to its code and queues marks and gaps,
 * each a whole number of units stretched by seeded random jitter. morseTones and morseRuns drain
 * one pass into tones or sample counts. MorsePlayer instead turns the stream into time-stamped
 * level changes on an endless timeline, restarting the stream at each pass end.
 */
#include "platform/port/virtual/MorsePlayer.h"

#include "platform/port/virtual/MorsePlayerCodes.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// At 15 words per minute a unit is 1.2 / 15 = 0.08 s, so a dah lasts 0.24 s.
constexpr double SecondsPerUnitAtOneWpm = 1.2;
constexpr int DitUnits = 1;
constexpr int DahUnits = 3;
constexpr int ElementGapUnits = 1;
constexpr int CharacterGapUnits = 3;
constexpr int WordGapUnits = 7;
constexpr double Pi = 3.14159265358979323846;
constexpr double SecondsPerBlockReadPast = 2.5e-6;

} // namespace

PlayString::PlayString(QString text) : text_(std::move(text)) {}

std::size_t PlayString::read(QChar* buffer, std::size_t capacity)
{
    // Once the end is reached, count is 0, which PlayText callers take as the end of the text.
    const auto count = std::min(static_cast<qsizetype>(capacity), text_.size() - position_);
    std::copy_n(text_.constData() + position_, count, buffer);
    position_ += count;
    return static_cast<std::size_t>(count);
}

bool PlayString::rewind()
{
    position_ = 0;
    return true;
}

std::unique_ptr<PlayFile> PlayFile::open(const QString& path, int& error)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        return nullptr;
    }
    struct stat status {};
    // A directory opens for reading but is refused here as EISDIR. When fstat itself fails, status
    // stays zeroed, so S_ISDIR is false and fstat's errno is reported.
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<PlayFile>(new PlayFile(descriptor));
}

PlayFile::~PlayFile()
{
    ::close(descriptor_);
}

std::size_t PlayFile::read(QChar* buffer, std::size_t capacity)
{
    char bytes[MorseToneStream::BlockCharacters];
    ssize_t count;
    do {
        count = ::read(descriptor_, bytes, std::min(capacity, sizeof bytes));
    } while (count < 0 && errno == EINTR);
    if (count <= 0)
        return 0;
    // Each byte becomes the QChar with the same code, which is the Latin-1 reading.
    std::transform(bytes, bytes + count, buffer, [](char byte) { return QChar(static_cast<uchar>(byte)); });
    return static_cast<std::size_t>(count);
}

bool PlayFile::rewind()
{
    // lseek on a pipe returns -1, so rewind gives false.
    return ::lseek(descriptor_, 0, SEEK_SET) == 0;
}

MorseToneStream::MorseToneStream(PlayText& text, const MorsePlayback& timing)
    : text_(text), unitSeconds_(SecondsPerUnitAtOneWpm / timing.wordsPerMinute), jitter_(timing.jitter),
      gaussianJitter_(timing.gaussianJitter), seed_(timing.seed), random_(timing.seed), block_(BlockCharacters)
{
}

MorseToneStream::Step MorseToneStream::next(MorseTone& tone)
{
    // blockRead allows at most one read of the text per call, so a long stretch with nothing to
    // key returns NotYet instead of looping through the whole file.
    bool blockRead = false;
    while (ready_.empty() && !ended_) {
        if (blockUsed_ < blockFilled_) {
            take(block_[blockUsed_++]);
            continue;
        }
        if (blockRead)
            return Step::NotYet;
        blockFilled_ = text_.read(block_.data(), block_.size());
        blockUsed_ = 0;
        blockRead = true;
        // An empty read ends the pass. A pending character gap becomes the closing word gap, so a
        // pass that keyed anything ends at space.
        if (blockFilled_ == 0) {
            if (gapPending_)
                add(false, WordGapUnits);
            gapPending_ = false;
            ended_ = true;
        }
    }
    // Tones queued before the end are still handed out; EndOfPass comes only once the queue is
    // drained.
    if (ready_.empty())
        return Step::EndOfPass;
    tone = ready_.front();
    ready_.pop_front();
    return Step::Tone;
}

bool MorseToneStream::restart()
{
    if (!text_.rewind())
        return false;
    blockUsed_ = blockFilled_ = 0;
    ready_.clear();
    gapPending_ = blankSincePending_ = ended_ = false;
    // Reseeding makes the next pass draw the same jitter as the first.
    random_.seed(seed_);
    return true;
}

void MorseToneStream::take(QChar character)
{
    // Blanks only mark that a word gap is due. Blanks before the first keyed character add
    // nothing, because no gap is pending yet.
    if (character.isSpace()) {
        blankSincePending_ = true;
        return;
    }
    const char* code = internationalMorse(character);
    // A character with no code is skipped and leaves the pending gap and the blank flag as they
    // were.
    if (code == nullptr)
        return;
    // The gap after the previous character: a word gap if blanks came between.
    if (gapPending_)
        add(false, blankSincePending_ ? WordGapUnits : CharacterGapUnits);
    // Each '-' is a dah and any other element a dit. An element gap goes between elements but not
    // after the last one. For "-.", this gives mark 3, space 1, mark 1.
    for (const char* element = code; *element != '\0'; ++element) {
        add(true, *element == '-' ? DahUnits : DitUnits);
        if (element[1] != '\0')
            add(false, ElementGapUnits);
    }
    gapPending_ = true;
    blankSincePending_ = false;
}

void MorseToneStream::add(bool mark, int units)
{
    // evenDraw lies in (0, 1), so the factor lies in (1 - jitter, 1 + jitter). With jitter 0.1, a
    // draw of 0.75 gives 1.05. A draw is taken even when jitter is 0.
    double factor = 1 + jitter_ * (2 * evenDraw() - 1);
    if (gaussianJitter_ > 0)
        factor = std::max(MorsePlayback::ShortestStretch, factor * (1 + gaussianJitter_ * normalDraw()));
    ready_.push_back({mark, units * unitSeconds_ * factor});
}

double MorseToneStream::evenDraw()
{
    // Raw output runs from 0 to 2^32 - 1. Adding 0.5 and dividing by 2^32 keeps the result
    // strictly inside (0, 1), so the log in normalDraw never sees 0.
    return (static_cast<double>(random_()) + 0.5) / 4294967296.0;
}

double MorseToneStream::normalDraw()
{
    const double radius = std::sqrt(-2 * std::log(evenDraw()));
    return radius * std::cos(2 * Pi * evenDraw());
}

std::vector<MorseTone> morseTones(const MorsePlayback& playback)
{
    PlayString text(playback.text);
    MorseToneStream stream(text, playback);
    std::vector<MorseTone> tones;
    MorseTone tone{};
    // NotYet only means a block held nothing to key, so the loop asks again.
    for (MorseToneStream::Step step; (step = stream.next(tone)) != MorseToneStream::Step::EndOfPass;) {
        if (step == MorseToneStream::Step::Tone)
            tones.push_back(tone);
    }
    return tones;
}

std::vector<InputRun> morseRuns(const MorsePlayback& playback, double samplesPerSecond)
{
    std::vector<InputRun> runs;
    double seconds = 0;
    long samplesSoFar = 0;
    for (const MorseTone& tone : morseTones(playback)) {
        seconds += tone.seconds;
        // The running total is rounded, not each tone. At 1000 samples per second, tones of 0.0804
        // s give runs of 80, 81, 80, 81 instead of drifting at 80 each.
        const long samplesAtEnd = std::lround(seconds * samplesPerSecond);
        runs.push_back({tone.mark, samplesAtEnd - samplesSoFar});
        samplesSoFar = samplesAtEnd;
    }
    return runs;
}

MorsePlayer::MorsePlayer(const MorsePlayback& playback)
    : MorsePlayer(std::make_unique<PlayString>(playback.text), playback)
{
}

MorsePlayer::MorsePlayer(std::unique_ptr<PlayText> text, const MorsePlayback& timing)
    : text_(std::move(text)), tones_(*text_, timing)
{
}

std::optional<InputEdge> MorsePlayer::nextChange()
{
    while (!silent_) {
        MorseTone tone{};
        switch (tones_.next(tone)) {
        case MorseToneStream::Step::Tone: {
            passKeyedAnything_ = true;
            // Each start is rounded afresh from the pass's running total, so rounding error does
            // not build up from tone to tone.
            const std::int64_t start = passStart_ + std::llround(passSeconds_ * 1e9);
            passSeconds_ += tone.seconds;
            if (tone.mark != level_) {
                level_ = tone.mark;
                return InputEdge{start, level_};
            }
            break;
        }
        case MorseToneStream::Step::NotYet:
            // Reading past a block with nothing to key takes a sample, so that a text that never
            // keys anything still moves the timeline on.
            passSeconds_ += SecondsPerBlockReadPast;
            return InputEdge{passStart_ + std::llround(passSeconds_ * 1e9), level_};
        case MorseToneStream::Step::EndOfPass:
            // After a restart the loop carries on into the new pass; otherwise it ends.
            silent_ = !startNextPass();
            break;
        }
    }
    // If the input is left marked when play stops, one last edge returns it to space; after that
    // every call gives nullopt.
    if (level_) {
        level_ = false;
        return InputEdge{passStart_ + std::llround(passSeconds_ * 1e9), false};
    }
    return std::nullopt;
}

bool MorsePlayer::startNextPass()
{
    // A pass that keyed nothing would repeat forever without a tone, so the player falls silent
    // instead. A text that cannot be rewound stops after one pass.
    if (!passKeyedAnything_ || !tones_.restart())
        return false;
    // The next pass starts where this one's tones ended.
    passStart_ += std::llround(passSeconds_ * 1e9);
    passSeconds_ = 0;
    passKeyedAnything_ = false;
    return true;
}

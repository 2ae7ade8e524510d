#pragma once

#include "sequence/MorseCodeTree.h"
#include "sequence/SequenceDecoder.h"
#include "tone/ToneFrameWatch.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Clock;
struct CodesPart;

// The reader's characters from the sequence decoder, fed with the audio's frames of evidence as
// they are heard: watched while reading, decoded on the reader's thread, given one at a time.
class SequenceReading {
public:
    SequenceReading(ToneFrameSource& source, Clock& clock);

    // Starts watching the frames afresh, reading the decode table's characters; a failure to open
    // the audio is raised here.
    void start(const CodesPart& codes);
    bool watching() const { return watch_ != nullptr; }
    // The next character read, waiting for the audio's frames until the deadline; nothing when none
    // was decided by then.
    std::optional<DecodedCharacter> next(std::int64_t deadline);
    // The signal ends now: the frames already heard are read, then every character still pending
    // is given, in order; watching stops.
    std::vector<DecodedCharacter> finish();
    // Drops the watch and all that is pending.
    void stop();

private:
    // Reads the frames that come by the deadline; false when none did.
    bool readFrames(std::int64_t deadline);

    ToneFrameSource& source_;
    Clock& clock_;
    // The tree the decoder walks lives as long as the decoder.
    std::optional<MorseCodeTree> tree_;
    std::optional<SequenceDecoder> decoder_;
    std::unique_ptr<ToneFrameWatch> watch_;
    std::vector<ToneFrame> frames_;
    // Decided and not yet given: from index given_ on.
    std::vector<DecodedCharacter> decoded_;
    std::size_t given_ = 0;
};

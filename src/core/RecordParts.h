#pragma once

#include "widgets/Colour.h"

#include <QString>
#include <array>
#include <cstdint>

// The parts of the shared record, one per owner. Each field keeps its historic name and its
// number in the record's order; the comment says what it holds. A subsystem takes its own part
// and const references to the parts it only reads, so its signature says what it may change.
// Units: the keyer's lengths are counts of which Rate stand for 5 ms of the monotonic clock
// (Rate is measured as the reads of the seconds timer in 1/200 s); the reader's are samples,
// 2.5 us of the time between two stamped changes of the input line. Counts are 64-bit so that
// no product of Rate, the speed setting and the gap factors can overflow.
using RecordCount = std::int64_t;

// The code file's tables and the listing shown. Written by the code file parser and the
// listing buttons (the all-codes walk chooses the listing it walks); read by the keyer, the
// sources and the reader.
struct CodesPart {
    std::array<QString, 257> CodeTable{};                   // 1  send code per character: "0" dit, "1" dah; "" = none
    std::array<std::array<QString, 257>, 9> DecodeTable{};  // 2  received character by [element count][bit value]
    std::array<QString, 9> DecodeLevels{};                  // 3  decode level strings (entries 1 to 6 used)
    int LoopIndex = 0;                                      // 19 decode level being filled; code-file line's character code
    int ParsePos = 0;                                       // 21 character position while parsing code file and levels
    int ListShown = 0;                                      // 25 listing shown: 0 binary order, 1 alphabetical order
};

// The keyer's units and the counters of the character it keys. Written by the keyer; Rate also
// by the settings file and the start-up that load it. CharCode, ElementPos, ElementDigit and
// DelayCounter follow the keyer's work and are read by nothing else.
struct KeyerPart {
    using Count = RecordCount;

    std::array<Count, 2> ElementLength{};                   // 4  counts of a dit [0] and a dah [1]
    Count Rate = 0;                                         // 5  counts per 5 ms (1/200 s)
    Count ElementGap = 0;                                   // 6  counts of silence after each element (1 unit)
    Count LetterGap = 0;                                    // 7  counts of extra silence after each character (3 units)
    Count WordGap = 0;                                      // 8  counts of a word space (4 units)
    int CharCode = 0;                                       // 20 character code being keyed
    int ElementPos = 0;                                     // 22 position of the element being keyed in its send code
    Count DelayCounter = 0;                                 // 23 counts of the last stretch handed over (Rate = 5 ms)
    int SpeedSetting = 0;                                   // 24 speed slider, 1 to 40
    int ElementDigit = 0;                                   // 59 element being keyed: 0 dit, 1 dah
};

// The word counts shown while sending. Written by the sending view; the reader zeroes
// MinuteWords as reading starts.
struct WordCountPart {
    QString MinuteStamp;                                    // 14 minute digits at the last WPM update
    double MinuteWords = 0;                                 // 27 words since the last WPM update (0.2 a character)
    double TotalWords = 0;                                  // 29 words sent since the activity began
};

// The reader's thresholds and counts. Written by the reader; the start-up sets the first
// thresholds.
struct ReaderPart {
    using Count = RecordCount;

    Count RxLetterThreshold = 0;                            // 9  space samples that end a received character
    Count RxWordThreshold = 0;                              // 10 space samples that end a received word
    QString ShownText;                                      // 12 received text shown in Text1
    QString RxChar;                                         // 13 character text last decoded
    int RxElementsSinceAdapt = 0;                           // 28 elements received since the last threshold adaptation
    Count RxShortestMark = 0;                               // 30 shortest mark since the last adaptation, in samples
    Count RxDahThreshold = 0;                               // 31 mark samples from which an element is a dah
    int RxPrevSample = 0;                                   // 32 level counted before the current one (0 or 64)
    Count RxElementCount = 0;                               // 33 elements in the character being received
    Count RxMarkCount = 0;                                  // 34 samples of the current mark
    int RxCodeBits = 0;                                     // 35 bits of the character being received
    int RxSample = 0;                                       // 36 level being counted: the input line as bit 6, 0 or 64
    Count RxSpaceCount = 0;                                 // 37 samples of the current space
};

// The running mode's text: written by the source or the reader that runs, cleared by Stop.
struct TextPart {
    QString WorkText;                                       // 11 line, word or character being sent; received block
    int TextPos = 0;                                        // 26 next character's position in WorkText; 0 = new line
};

// The port's registers. Written by the port choice and by the settings and start-up that load it.
struct PortPart {
    int PortData = 0;                                       // 15 address of the data register (D0 is the key line)
    int PortStatus = 0;                                     // 16 address of the status register: PortData + 1
    int PortControl = 0;                                    // 17 address of the control register: PortData + 2; unused
};

// What runs. Changed only through the busy guard (BusyGuard::enterMode, leaveMode).
struct ActivityPart {
    int Mode = 0;                                           // 18 operating mode, 0 to 6 (Modes below)
};

// What the next error report names. Changed only through ErrorNote.
struct ErrorPart {
    QString ErrorContext;                                   // 40 operation under way for an error report; empty if none
    QString ErrorAdvice;                                    // 47 advice line of the next error report
};

// The text file selection: slots, folders, the history. Written by the selection window's
// handlers and by the settings file and start-up that load it; read by the text file source
// and the error reports.
struct SelectionPart {
    int FileSlot = 0;                                       // 38 file slot in use, 0 to 3
    QString FilePattern;                                    // 39 file-list pattern, such as "*.TXT"
    QString DefaultDrive;                                   // 41 default drive root, such as "C:\"
    int LastSlot = 0;                                       // 42 slot the selection window was last prepared for
    QString DefaultPath;                                    // 43 default path: the settings file's second line
    QString ShownFilePath;                                  // 44 full path of the file last clicked in the file list
    QString PickedPath;                                     // 45 full path built from the file list
    std::array<QString, 4> SlotFolder{};                    // 46 folder in which each slot's file was chosen
    std::array<QString, 4> SlotPath{};                      // 48 full path of each slot's file; "No File Selected Yet"
    std::array<QString, 101> History{};                     // 49 folder history, entries 1 to HistoryCount
    std::array<QString, 4> SlotName{};                      // 50 file name of each slot's file, as the list shows it
    std::array<int, 4> SlotBytes{};                         // 51 size shown for each slot's file: bytes less 2
    int HistoryCount = 0;                                   // 52 number of History entries
    QString LastFolder;                                     // 57 folder text last chosen in the history box
    QString FileExt;                                        // 58 last four characters of FilePattern, such as ".TXT"
};

// The buttons' colours, set by the start-up and read by every handler that lights a button.
struct PalettePart {
    Colour ColourReady = 0;                                 // 53 idle colour of the action buttons: green
    Colour ColourStop = 0;                                  // 54 colour of StopIt while a mode runs: yellow
    Colour ColourSelected = 0;                              // 55 lit colour: running activity's, file, listing buttons
    Colour ColourDimmed = 0;                                // 56 colour of buttons locked in a mode; of StopIt idle
};

// The operating modes held in ActivityPart::Mode.
namespace Modes {
constexpr int Idle = 0;
constexpr int TextFile = 1;
constexpr int Reading = 2;
constexpr int Paris = 3;
constexpr int AllCodes = 4;
constexpr int KeyboardText = 5;
constexpr int KeyboardKey = 6;
}

// Texts shared by several subsystems.
namespace SharedTexts {
inline const QString NoFileSelected = QStringLiteral("No File Selected Yet");
}

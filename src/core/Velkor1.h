#pragma once

#include "widgets/Colour.h"

#include <QString>
#include <array>
#include <cstdint>

// The one shared state record. Every window and procedure works on the single
// instance owned by the application. Before start-up every text is empty and
// every number 0. Counts of delay-loop passes and of input samples are 64-bit so
// that no product of Rate, the speed setting and the gap factors can overflow.
struct Velkor1 {
    using Count = std::int64_t;

    std::array<QString, 257> CodeTable{};                      // 1
    std::array<std::array<QString, 257>, 9> DecodeTable{};     // 2
    std::array<QString, 9> DecodeLevels{};                     // 3
    std::array<Count, 2> ElementLength{};                      // 4
    Count Rate = 0;                                            // 5
    Count ElementGap = 0;                                      // 6
    Count LetterGap = 0;                                       // 7
    Count WordGap = 0;                                         // 8
    Count RxLetterThreshold = 0;                               // 9
    Count RxWordThreshold = 0;                                 // 10
    QString WorkText;                                          // 11
    QString ShownText;                                         // 12
    QString RxChar;                                            // 13
    QString MinuteStamp;                                       // 14
    int PortData = 0;                                          // 15
    int PortStatus = 0;                                        // 16
    int PortControl = 0;                                       // 17
    int Mode = 0;                                              // 18
    int LoopIndex = 0;                                         // 19
    int CharCode = 0;                                          // 20
    int ParsePos = 0;                                          // 21
    int ElementPos = 0;                                        // 22
    Count DelayCounter = 0;                                    // 23
    int SpeedSetting = 0;                                      // 24
    int ListShown = 0;                                         // 25
    int TextPos = 0;                                           // 26
    double MinuteWords = 0;                                    // 27
    int RxElementsSinceAdapt = 0;                              // 28
    double TotalWords = 0;                                     // 29
    Count RxShortestMark = 0;                                  // 30
    Count RxDahThreshold = 0;                                  // 31
    int RxPrevSample = 0;                                      // 32
    int RxElementCount = 0;                                    // 33
    Count RxMarkCount = 0;                                     // 34
    int RxCodeBits = 0;                                        // 35
    int RxSample = 0;                                          // 36
    Count RxSpaceCount = 0;                                    // 37
    int FileSlot = 0;                                          // 38
    QString FilePattern;                                       // 39
    QString ErrorContext;                                      // 40
    QString DefaultDrive;                                      // 41
    int LastSlot = 0;                                          // 42
    QString DefaultPath;                                       // 43
    QString ShownFilePath;                                     // 44
    QString PickedPath;                                        // 45
    std::array<QString, 4> SlotFolder{};                       // 46
    QString ErrorAdvice;                                       // 47
    std::array<QString, 4> SlotPath{};                         // 48
    std::array<QString, 101> History{};                        // 49
    std::array<QString, 4> SlotName{};                         // 50
    std::array<int, 4> SlotBytes{};                            // 51
    int HistoryCount = 0;                                      // 52
    Colour ColourReady = 0;                                    // 53
    Colour ColourStop = 0;                                     // 54
    Colour ColourSelected = 0;                                 // 55
    Colour ColourDimmed = 0;                                   // 56
    QString LastFolder;                                        // 57
    QString FileExt;                                           // 58
};

// The operating modes held in Velkor1::Mode.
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

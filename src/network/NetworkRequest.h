#pragma once

#include <QByteArray>
#include <QString>

// What one datagram of the keying daemon's protocol asks for. A datagram whose first byte is
// ESC (27) is an escaped request: the byte after ESC names it and the rest is its value. Any
// other datagram is text to key; a "^" in it ends the text and asks for it back once keyed.
// Within a text, "+" and "-" change the speed and "~" adds a half space (see LoggerText).
struct NetworkRequest {
    enum class Kind {
        Text,        // text: what to key; echo: send it back once keyed
        Reset,       // <ESC>0: speed, tone and word mode as before the network changed them
        Speed,       // <ESC>2: value in WPM, LowestWpm to HighestWpm
        Tone,        // <ESC>3: value in Hz, 0 (silent) to HighestToneHz
        Abort,       // <ESC>4: drop the text not yet keyed
        Exit,        // <ESC>5: never honoured from the network
        WordMode,    // <ESC>6: aborts are ignored from now on
        Weighting,   // <ESC>7: value -MostWeighting to MostWeighting; accepted, keying unchanged
        Reply,       // <ESC>h: text is sent back, after "h", once the next text has been keyed
        Ptt,         // <ESC>a: value 1 puts PTT on, 0 off
        PttDelay,    // <ESC>d: value in ms, 0 to LongestPttDelayMs (a longer one is cut to it)
        Unsupported, // a request this keyer does not honour (device, port, band, sound, tune); why names it
        Invalid,     // malformed, out of range or unknown; why says what was wrong
    };

    static constexpr int LowestWpm = 4;
    static constexpr int HighestWpm = 60;
    static constexpr int HighestToneHz = 4000;
    static constexpr int MostWeighting = 50;
    static constexpr int LongestPttDelayMs = 50;
    static constexpr char Escape = 27;

    Kind kind = Kind::Invalid;
    QByteArray text;
    int value = 0;
    bool echo = false;
    QString why;
};

// Reads one datagram; never fails, whatever its bytes.
NetworkRequest parseDatagram(const QByteArray& datagram);

#pragma once

#include "platform/audio/AudioSink.h"
#include "platform/runtime/LineSink.h"
#include "platform/port/common/PortIo.h"

#include <QString>
#include <memory>

// Chooses the port backend from the text of VELKOR_PORT:
//   "auto" or empty      the real port if the first address used has one that opens,
//                        else the virtual unit (said once);
//   "parport"            the real port, or its failure;
//   "virtual[:options]"  the virtual unit; options, comma-separated: space (the default),
//                        loopback, play=FILE (keys the file's text as Morse on the input,
//                        over and over) with wpm=N (default 15), jitter=F (0 to below 1: each
//                        element and gap stretched by up to that fraction, evenly drawn) and
//                        gauss=F (0 to below 1: stretched by F times a standard normal draw,
//                        never below a tenth), log=FILE;
//   "serial:DEVICE[,key=dtr|rts][,input=cts|dsr|dcd][,ptt=dtr|rts|none]"
//                        an interface on a serial device, keyed on DTR (or RTS), PTT on the
//                        other output line (ptt=none for no PTT), its input on CTS (or DSR or DCD);
//   "gpio:CHIP:OUT,IN[,key-active=low][,input-active=low][,ptt=OFFSET[,ptt-active=low]][,debounce=US]"
//                        an interface on two GPIO lines of the chip, and a third for PTT if
//                        given, each active high unless told; the input's changes closer
//                        together than US microseconds count as one.
// Bit 1 (D1) of a write is PTT: the parallel port and the virtual unit write it as it is (pin 3);
// serial and GPIO switch their PTT line from it.
// A choice that cannot be met gives a port whose every call raises RunTimeError, and the
// reason is said on the sink. root is "/" on a real system.
std::unique_ptr<PortIo> selectPort(const QString& choice, const QString& root,
                                   const LineSink& sayOnStandardError);

// The port with a sidetone as the text of VELKOR_SIDETONE asks: empty or "off" for none, or a
// tone in Hz from 100 to 4000. A tone that is not understood or cannot sound is said on the
// sink and the port goes on without one.
std::unique_ptr<PortIo> withSidetone(std::unique_ptr<PortIo> port, const QString& choice,
                                     const AudioSinkOpener& openSink, const LineSink& sayOnStandardError);

// The forms VELKOR_PORT takes, for messages and --help.
QString portChoiceUsage();

// The port VELKOR_PORT names on this machine, with the sidetone VELKOR_SIDETONE asks for
// and their reasons on standard error.
std::unique_ptr<PortIo> selectPortFromEnvironment();

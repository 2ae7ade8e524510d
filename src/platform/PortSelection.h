#pragma once

#include "platform/LineSink.h"
#include "platform/PortIo.h"

#include <QString>
#include <memory>

// Chooses the port backend from the text of VELKOR_PORT:
//   "auto" or empty      the real port if the first address used has one that opens,
//                        else the virtual unit (said once);
//   "parport"            the real port, or its failure;
//   "virtual[:options]"  the virtual unit; options, comma-separated: space (the default),
//                        loopback, play=FILE (keys the file's text as Morse on the input,
//                        over and over) with wpm=N (default 15) and jitter=F (0 to below 1),
//                        log=FILE.
// A choice that cannot be met gives a port whose every call raises RunTimeError, and the
// reason is said on the sink. root is "/" on a real system.
std::unique_ptr<PortIo> selectPort(const QString& choice, const QString& root,
                                   const LineSink& sayOnStandardError);

// The port VELKOR_PORT names on this machine, with its reasons on standard error.
std::unique_ptr<PortIo> selectPortFromEnvironment();

#pragma once

#include "platform/files/FileAccess.h"

#include <memory>

// The files a running mode keeps open between steps: the text file being sent and
// the recording. Every other operation opens and closes its own files.
struct ActivityFiles {
    std::unique_ptr<TextReader> sending;
    std::unique_ptr<TextWriter> recording;

    void closeAll()
    {
        sending.reset();
        recording.reset();
    }
};

#pragma once

#include "core/RecordParts.h"

// The only way to change what the next error report names: a handler names the operation
// under way before it and clears it once it has succeeded; the error reporter takes both
// lines when it reports.
class ErrorNote {
public:
    explicit ErrorNote(ErrorPart& part) : part_(part) {}

    const ErrorPart& lines() const { return part_; }
    // The operation under way: the file, folder or step a failure would be about.
    void setContext(const QString& context) { part_.ErrorContext = context; }
    // The advice line of the next report, in place of the one the error number gives.
    void setAdvice(const QString& advice) { part_.ErrorAdvice = advice; }
    // The operation ended well: a later failure is not about it.
    void clearContext() { part_.ErrorContext.clear(); }
    // Both lines have been reported.
    void clear()
    {
        part_.ErrorContext.clear();
        part_.ErrorAdvice.clear();
    }

private:
    ErrorPart& part_;
};

#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

// A path in the program's own form: a drive letter, a colon and names separated by
// backslashes, such as "C:\TEXTS\MORSE.TXT". The program keeps every path in this form;
// only the platform layer turns one into a native path.
struct ProgramPath {
    QChar drive;       // upper case
    QStringList names; // below the drive's root; "." and ".." already applied

    // True when the text begins with a drive letter and a colon.
    static bool hasDrive(const QString& text);
    // The path a text names; none when it has no drive. "C:" alone is the drive's root.
    static std::optional<ProgramPath> parse(const QString& text);

    // "C:\" for a drive's root, "C:\TEXTS" below it: no backslash at the end.
    QString text() const;
};

#pragma once

#include <QString>
#include <QStringList>

class RunTimeError;

// The program keeps file and folder names in its settings and history files: single-byte
// (Latin-1) text, one path to a line, names separated by backslashes. A name that such a line
// cannot hold is refused rather than changed.

// True when the text reads back the same from a line of such a file: every character is in
// Latin-1 and none ends a line.
bool fitsOneLine(const QString& text);

// True when the name fits one line and holds no backslash, so that it stays one name of a path.
bool isStorableName(const QString& name);

// Error 64, "Bad file name": a name or path that the program's files cannot keep.
RunTimeError badFileName();

// Error 64 unless every text fits one line; a file's writer checks its lines before it starts.
void requireLinesFit(const QStringList& lines);

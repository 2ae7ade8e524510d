#pragma once

#include "platform/files/ProgramPath.h"

#include <QByteArray>
#include <QStringList>

class DriveMap;

// Program paths on the native disk, each name found there without regard to letter case.

struct NativeFolder {
    QByteArray path;
    ProgramPath programPath; // with each name as it stands on disk
};

// The folder a program path names. Error 68 for a drive that does not exist, 71 for one
// whose root is not there, 76 for a missing folder.
NativeFolder resolveFolder(const DriveMap& drives, const ProgramPath& folder);

// The form in which the program keeps a path given with each name as it stands on disk: each
// name in upper case, as the program shows and stores names, or as it stands where the upper
// case would name another entry of its folder or could not be kept (see StoredNames.h), so
// that the path always finds again the entry it was made from. A name that no line of the
// program's files can hold is error 64; the folders must exist, as for resolveFolder.
ProgramPath storedPath(const DriveMap& drives, const ProgramPath& path);

// The native path of a file given in the program's form ("C:\TEXTS\MORSE.TXT"). Its folders
// must exist; a missing last name is kept as given, so that reading finds no file and
// creating makes one.
QByteArray nativeFilePath(const DriveMap& drives, const QString& programPath);

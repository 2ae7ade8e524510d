#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The entries of native folders, found without regard to letter case.

// A folder that is missing, or is a file, is "path not found"; other failures keep their cause.
[[noreturn]] void throwFolderFailure(int errnoValue);

// Raises error 76 unless the native path is an existing folder.
void requireFolder(const QByteArray& folder);

// An entry's name as the program shows it: its bytes read as UTF-8, or byte for byte as Latin-1
// when they are not valid UTF-8 (a name written by an older system), so that no two
// different single-byte names look alike.
QString entryText(const QByteArray& entry);

// A native path as the program shows it: each of its names as entryText shows it.
QString pathText(const QByteArray& path);

// True when the folder holds the entry, of whatever kind.
bool entryExists(const QByteArray& folder, const QByteArray& entry);

// The entry of the folder named like the name: the exact match, else the first in sorted
// order of those that differ only in case, else the name itself.
QByteArray entryMatching(const QByteArray& folder, const QString& name);

enum class EntryKind { Folder, File };

// The names of the folder's subfolders or files, sorted without regard to case. Hidden
// names (beginning with a dot) are left out, as a file manager leaves them out.
QStringList entryNames(const QByteArray& folder, EntryKind kind);

// The native path of an entry inside a native folder.
QByteArray entryPath(const QByteArray& folder, const QByteArray& entry);

/*
 * Keeps the default drive's folder history in three places at once: entries 1 to HistoryCount of
 * the selection's History array, the history box, and the history file. The start-up calls create
 * and load the file. Folder-list changes and EXIT go through the add rule in addFolder, and
 * saveOnExit rewrites the file, the array and the box from a sorted list with repeats removed.
 * recency_ runs beside the array so a full list can drop its least recently used entry; append and
 * dropLeastRecent change the array, the box and recency_ together.
 */
#include "selection/DirectoryHistory.h"

#include "core/ErrorNote.h"
#include "core/RecordParts.h"
#include "platform/files/FileAccess.h"
#include "platform/files/FolderAccess.h"
#include "platform/files/StoredNames.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/HistoryBox.h"
#include "selection/HistorySort.h"

#include <tuple>

namespace {

const QString HistoryFile = QStringLiteral("VelkorHistory.txt");
const QString FirstFolder = QStringLiteral("C:\\");
// One less than the array's size because entry 0 lies outside the list: 101 elements give a list
// of 100.
constexpr int Capacity = std::tuple_size_v<decltype(SelectionPart::History)> - 1;

bool isDriveRoot(const QString& path)
{
    return path.size() == 3;
}

} // namespace

DirectoryHistory::DirectoryHistory(SelectionPart& selection, ErrorNote& errorNote, HistoryBox& box, FileAccess& files,
                                   FolderAccess& folders)
    : selection_(selection), errorNote_(errorNote), box_(box), files_(files), folders_(folders)
{
}

void DirectoryHistory::createFileIfMissing()
{
    errorNote_.setContext(QStringLiteral("Cannot find VelkorHistory.txt"));
    try {
        // Opening and closing at once only tests whether the file is there; nothing is read.
        files_.openForReading(HistoryFile)->close();
    } catch (const RunTimeError& error) {
        // A file there but unreadable is the user's history still: it is reported, not replaced.
        if (error.number() != ErrorNumber::FileNotFound)
            throw;
        writeFile({FirstFolder});
        showLastFolder();
    }
}

void DirectoryHistory::load()
{
    selection_.HistoryCount = 0;
    recency_.clear();
    errorNote_.setContext(QStringLiteral("Cannot find VelkorHistory.txt file, or its data is corrupted"));
    const auto reader = files_.openForReading(HistoryFile);
    // Stops at capacity even when lines remain, so a longer file loads only its first 100 kept
    // lines.
    while (selection_.HistoryCount < Capacity && !reader->atEnd()) {
        const QString line = reader->readLine();
        // History[HistoryCount] is the entry added last, so only a run of equal lines collapses;
        // the same line met again later is loaded again.
        if (line.isEmpty() || line == selection_.History[selection_.HistoryCount])
            continue;
        append(line);
    }
    reader->close();
    showLastFolder();
}

void DirectoryHistory::resetFile()
{
    writeFile({FirstFolder});
    showLastFolder();
}

void DirectoryHistory::fillEmptyBox()
{
    if (box_.count() > 0)
        return;
    box_.clear();
    for (int i = 1; i <= selection_.HistoryCount; ++i)
        box_.addSorted(selection_.History[i]);
    box_.setText(selection_.LastFolder);
}

std::optional<QString> DirectoryHistory::addFolder(const QString& path)
{
    const QString upper = path.toUpper();
    // A root, or a folder on another drive, comes back upper-cased and changes neither the list,
    // the box nor the default path: "d:\work" with the default "C:\" gives "D:\WORK".
    if (isDriveRoot(upper) || upper.left(3) != selection_.DefaultDrive)
        return upper;
    std::optional<QString> candidate = storedFolder(path);
    if (!candidate)
        return candidate;
    box_.setText(*candidate);
    for (int i = 0; i <= selection_.HistoryCount; ++i) {
        const QString& entry = selection_.History[i];
        // An entry kept in mixed case matches its upper-case form, so "C:\Data" matches the
        // candidate "C:\DATA".
        if (entry == *candidate || entry.toUpper() == *candidate) {
            // A visit makes a listed folder recent again.
            recency_.removeAll(entry);
            recency_.append(entry);
            candidate->clear();
            break;
        }
    }
    if (!candidate->isEmpty()) {
        // Full means 100 entries; one place is freed first, so append never writes past the array.
        if (selection_.HistoryCount == Capacity)
            dropLeastRecent();
        append(*candidate);
    }
    selection_.DefaultPath = *candidate;
    return candidate;
}

bool DirectoryHistory::followFolder(const QString& path)
{
    const std::optional<QString> candidate = addFolder(path);
    if (!candidate)
        return false;
    if (path.toUpper().left(3) == selection_.DefaultDrive)
        selection_.DefaultPath = *candidate;
    return true;
}

void DirectoryHistory::saveOnExit(const QString& path)
{
    addFolder(path);
    shellSortHistory(selection_.History, selection_.HistoryCount);

    // Sorted, equal entries stand together: each is written once.
    QStringList kept;
    for (int i = 1; i <= selection_.HistoryCount; ++i) {
        const QString& entry = selection_.History[i];
        if (!entry.isEmpty() && (kept.isEmpty() || entry != kept.last()))
            kept.append(entry);
    }
    errorNote_.setContext(QStringLiteral("Cannot write VelkorHistory.txt"));
    writeFile(kept);
    errorNote_.clearContext();

    const QString shown = box_.text();
    box_.clear();
    for (int i = 0; i < kept.size(); ++i) {
        // The array is rewritten from index 1 in sorted order, so the list, the box and the file
        // agree.
        selection_.History[i + 1] = kept.at(i);
        box_.addSorted(kept.at(i));
    }
    selection_.HistoryCount = kept.size();
    box_.setText(shown);
}

std::optional<QString> DirectoryHistory::storedFolder(const QString& path) const
{
    try {
        return folders_.storedPath(*ProgramPath::parse(path));
    } catch (const RunTimeError& error) {
        if (error.number() == ErrorNumber::BadFileName)
            return std::nullopt;
        const QString upper = path.toUpper();
        return fitsOneLine(upper) ? std::optional<QString>(upper) : std::nullopt;
    }
}

void DirectoryHistory::append(const QString& entry)
{
    // Pre-increment: the first entry goes to index 1, and with 99 listed the new one goes to 100
    // and the count becomes 100.
    selection_.History[++selection_.HistoryCount] = entry;
    box_.addSorted(entry);
    // Removed first, so recency_ holds each entry once, now at its most recent end.
    recency_.removeAll(entry);
    recency_.append(entry);
}

void DirectoryHistory::dropLeastRecent()
{
    const QString oldest = recency_.takeFirst();
    int kept = 0;
    for (int i = 1; i <= selection_.HistoryCount; ++i) {
        // Entries other than the oldest slide down in order, and every copy of the oldest is
        // dropped.
        if (selection_.History[i] != oldest)
            selection_.History[++kept] = selection_.History[i];
    }
    for (int i = kept + 1; i <= selection_.HistoryCount; ++i)
        selection_.History[i].clear();
    selection_.HistoryCount = kept;
    // The box's text is saved before the removal and put back after it.
    const QString shown = box_.text();
    box_.removeItem(box_.findText(oldest));
    box_.setText(shown);
}

void DirectoryHistory::writeFile(const QStringList& lines)
{
    // The whole file is replaced at once, so a failed write leaves the old history.
    const auto writer = files_.replaceWhole(HistoryFile);
    for (const QString& line : lines)
        writer->writeLine(line);
    writer->close();
}

void DirectoryHistory::showLastFolder()
{
    box_.setText(selection_.LastFolder);
    selection_.SlotFolder[0] = selection_.LastFolder;
}

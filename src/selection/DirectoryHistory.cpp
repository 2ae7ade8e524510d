#include "selection/DirectoryHistory.h"

#include "core/Velkor1.h"
#include "platform/files/FileAccess.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/HistoryBox.h"
#include "selection/HistorySort.h"

#include <tuple>

namespace {

const QString HistoryFile = QStringLiteral("VelkorHistory.txt");
const QString FirstFolder = QStringLiteral("C:\\");
constexpr int Capacity = std::tuple_size_v<decltype(Velkor1::History)> - 1;

bool isDriveRoot(const QString& path)
{
    return path.size() == 3;
}

} // namespace

DirectoryHistory::DirectoryHistory(Velkor1& state, HistoryBox& box, FileAccess& files)
    : state_(state), box_(box), files_(files)
{
}

void DirectoryHistory::createFileIfMissing()
{
    state_.ErrorContext = QStringLiteral("Cannot find VelkorHistory.txt");
    try {
        files_.openForReading(HistoryFile)->close();
    } catch (const RunTimeError&) {
        writeFile({FirstFolder});
        showLastFolder();
    }
}

void DirectoryHistory::load()
{
    state_.HistoryCount = 0;
    state_.ErrorContext = QStringLiteral("Cannot find VelkorHistory.txt file, or its data is corrupted");
    const auto reader = files_.openForReading(HistoryFile);
    while (state_.HistoryCount < Capacity && !reader->atEnd()) {
        const QString line = reader->readLine();
        if (line.isEmpty() || line == state_.History[state_.HistoryCount])
            continue;
        state_.History[++state_.HistoryCount] = line;
        box_.addSorted(line);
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
    for (int i = 1; i <= state_.HistoryCount; ++i)
        box_.addSorted(state_.History[i]);
    box_.setText(state_.LastFolder);
}

QString DirectoryHistory::addFolder(const QString& path)
{
    QString candidate = path.toUpper();
    if (isDriveRoot(candidate) || candidate.left(3) != state_.DefaultDrive)
        return candidate;
    box_.setText(candidate);
    for (int i = 0; i <= state_.HistoryCount; ++i) {
        if (state_.History[i].toUpper() == candidate) {
            candidate.clear();
            break;
        }
    }
    if (!candidate.isEmpty() && state_.HistoryCount < Capacity) {
        box_.addSorted(candidate);
        state_.History[++state_.HistoryCount] = candidate;
    }
    state_.DefaultPath = candidate;
    return candidate;
}

void DirectoryHistory::followFolder(const QString& path)
{
    const QString candidate = addFolder(path);
    if (path.toUpper().left(3) == state_.DefaultDrive)
        state_.DefaultPath = candidate;
}

void DirectoryHistory::saveOnExit(const QString& path)
{
    addFolder(path);
    shellSortHistory(state_.History, state_.HistoryCount);

    // Sorted, equal entries stand together: each is written once.
    QStringList kept;
    for (int i = 1; i <= state_.HistoryCount; ++i) {
        const QString& entry = state_.History[i];
        if (!entry.isEmpty() && (kept.isEmpty() || entry != kept.last()))
            kept.append(entry);
    }
    writeFile(kept);

    const QString shown = box_.text();
    box_.clear();
    for (int i = 0; i < kept.size(); ++i) {
        state_.History[i + 1] = kept.at(i);
        box_.addSorted(kept.at(i));
    }
    state_.HistoryCount = kept.size();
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
    box_.setText(state_.LastFolder);
    state_.SlotFolder[0] = state_.LastFolder;
}

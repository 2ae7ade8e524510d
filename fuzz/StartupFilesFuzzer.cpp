// The start-up files on arbitrary bytes. The first byte picks the file ('s' settings, 'c' scales,
// 'h' history; any other byte by its value), the rest is its contents. A file is read as the
// start-up reads it; then what was read is written, read back and written again, and both
// writes must be equal and read back unchanged. Reading the settings must leave a Rate the
// keyer can use: a dit keys for its slider units whatever the Rate.

#include "CoreRig.h"
#include "FuzzCheck.h"
#include "ReferenceLines.h"
#include "platform/files/FolderAccess.h"
#include "platform/runtime/RunTimeError.h"
#include "selection/DirectoryHistory.h"
#include "storage/ScaleFile.h"
#include "storage/SettingsFile.h"
#include "widgets/HistoryBox.h"
#include "widgets/ScaleBox.h"

#include <QScrollBar>
#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {

const QString SettingsName = QStringLiteral("VelkorSettings.txt");
const QString ScalesName = QStringLiteral("VelkorScales.txt");
const QString HistoryName = QStringLiteral("VelkorHistory.txt");
constexpr int HistoryCapacity = 100;
constexpr std::int64_t NanosecondsPerSliderUnit = 5'000'000;

// Runs the read; a failure must be one of the numbers allowed. True when the read went through.
template <typename Read>
bool readsOrFails(Read read, std::initializer_list<int> allowed, FakeFileAccess& files)
{
    try {
        read();
    } catch (const RunTimeError& error) {
        require(std::find(allowed.begin(), allowed.end(), error.number()) != allowed.end(),
                "a read failed with an unexpected error", QString::number(error.number()));
        require(files.openCount() == 0, "a failed read leaves its file open");
        return false;
    }
    require(files.openCount() == 0, "a read leaves its file open");
    return true;
}

// Keys one dit at the slider's speed and returns how long the key was down, in ns.
std::int64_t keyedDitLength(CoreRig& rig)
{
    rig.timing.HScroll1_Change();
    rig.state.CodeTable['e'] = QStringLiteral("0");
    const std::size_t before = rig.port.writes().size();
    // A base above 7FFFh is written as the same 16 bits, which the port records as negative.
    const auto dataRegister = static_cast<std::int16_t>(rig.state.PortData);
    rig.keyer.send(KeyedItem::character('e'));
    std::int64_t down = -1;
    std::int64_t length = -1;
    for (std::size_t i = before; i < rig.port.writes().size(); ++i) {
        const PortWrite& write = rig.port.writes()[i];
        if (write.address != dataRegister)
            continue;
        if ((write.value & 1) != 0 && down < 0)
            down = write.nanoseconds;
        else if ((write.value & 1) == 0 && down >= 0 && length < 0)
            length = write.nanoseconds - down;
    }
    require(down >= 0 && length >= 0, "a dit keyed no mark");
    return length;
}

// The rig, built once (a main window per input would be slow) and returned to the state a
// start-up leaves for each input.
CoreRig& freshRig()
{
    static CoreRig rig;
    static const Velkor1 started = rig.state;
    rig.state = started;
    rig.files.files.clear();
    return rig;
}

void settings(const QByteArray& bytes)
{
    CoreRig& rig = freshRig();
    rig.files.files[SettingsName] = bytes;
    SettingsFile file(rig.state, rig.state, rig.state, rig.errorNote, rig.files, [&rig] { return rig.state.LastFolder; });
    if (!readsOrFails([&] { file.ReadSettings(); }, {ErrorNumber::InputPastEnd, ErrorNumber::Overflow}, rig.files))
        return;

    // Rate counts are 5 ms: the dit lasts the slider's units of 5 ms, or nothing with no Rate.
    const std::int64_t dit = keyedDitLength(rig);
    const std::int64_t expected = rig.state.Rate > 0 ? rig.controls.HScroll1->value() * NanosecondsPerSliderUnit : 0;
    require(dit == expected, "a dit lasts longer or shorter than its units", QString::number(dit));

    file.SaveDefaults();
    const QByteArray written = rig.files.contents(SettingsName);
    Velkor1 readBack;
    ErrorNote readBackNote{readBack};
    FakeFileAccess files;
    files.files[SettingsName] = written;
    SettingsFile again(readBack, readBack, readBack, readBackNote, files, [&readBack] { return readBack.LastFolder; });
    require(readsOrFails([&] { again.ReadSettings(); }, {}, files), "the written settings cannot be read");
    require(readBack.PortData == rig.state.PortData && readBack.PortStatus == rig.state.PortStatus
                && readBack.PortControl == rig.state.PortControl,
            "the port reads back differently");
    require(readBack.DefaultPath == rig.state.DefaultPath, "the default path reads back differently");
    require(readBack.Rate == rig.state.Rate, "the Rate reads back differently");
    require(readBack.LastFolder == rig.state.LastFolder, "the last folder reads back differently");
    require(readBack.SlotPath[0] == rig.state.SlotPath[0] && readBack.SlotName[0] == rig.state.SlotName[0],
            "the chosen file reads back differently");
    again.SaveDefaults();
    require(files.contents(SettingsName) == written, "the settings written twice differ");
}

void scales(const QByteArray& bytes)
{
    CoreRig& rig = freshRig();
    rig.files.files[ScalesName] = bytes;
    ScaleFile file(rig.errorNote, rig.controls, rig.files);
    const QList<QByteArray> lines = referenceLines(bytes);
    if (!readsOrFails([&] { file.ReadScales(); }, {ErrorNumber::InputPastEnd}, rig.files)) {
        require(lines.size() < 2, "a file of two lines or more fails to read");
        return;
    }
    const QString text2 = QString::fromLatin1(lines.at(0)).mid(1);
    const QString text3 = QString::fromLatin1(lines.at(1)).mid(1);
    require(rig.controls.Text2->text() == text2 && rig.controls.Text3->text() == text3,
            "a box does not show its line without the marker");

    file.WriteScales();
    const QByteArray written = rig.files.contents(ScalesName);
    require(written == crLfFile({"." + text2.toLatin1(), "." + text3.toLatin1()}), "the scales are not written exactly");
    rig.controls.Text2->clear();
    rig.controls.Text3->clear();
    require(readsOrFails([&] { file.ReadScales(); }, {}, rig.files), "the written scales cannot be read");
    require(rig.controls.Text2->text() == text2 && rig.controls.Text3->text() == text3,
            "the written scales read back differently");
}

QStringList historyEntries(const Velkor1& state)
{
    QStringList entries;
    for (int i = 1; i <= state.HistoryCount; ++i)
        entries.append(state.History[i]);
    return entries;
}

// No drives at all: the history's EXIT with the drive's root in the box looks at no folder.
class NoFolders : public FolderAccess {
public:
    QStringList driveNames() const override { return {}; }
    QString existingFolder(const QString&) override { throw noDrive(); }
    QStringList folderNames(const QString&) override { throw noDrive(); }
    QStringList fileNames(const QString&) override { throw noDrive(); }
    QString storedPath(const ProgramPath&) override { throw noDrive(); }

private:
    static RunTimeError noDrive() { return RunTimeError::withNumber(ErrorNumber::DeviceUnavailable); }
};

// The folders a history file lists and what EXIT writes back, read from a fresh record.
struct LoadedHistory {
    explicit LoadedHistory(const QByteArray& bytes)
    {
        files.files[HistoryName] = bytes;
        state.DefaultDrive = QStringLiteral("C:\\");
        state.LastFolder = QStringLiteral("C:\\TEXTS");
        require(readsOrFails([this] { history.load(); }, {}, files), "a history file fails to load");
        require(state.HistoryCount <= HistoryCapacity, "more than 100 folders");
        require(box.count() == state.HistoryCount, "the box does not list every folder");
        require(box.text() == state.LastFolder, "the box does not show the last folder");
    }

    // EXIT with the default drive's root in the box, which adds no folder.
    QByteArray saved()
    {
        history.saveOnExit(QStringLiteral("C:\\"));
        require(files.openCount() == 0, "the history file is left open");
        return files.contents(HistoryName);
    }

    Velkor1 state;
    ErrorNote errorNote{state};
    FakeFileAccess files;
    HistoryBox box;
    NoFolders folders;
    DirectoryHistory history{state, errorNote, box, files, folders};
};

void history(const QByteArray& bytes)
{
    // Empty lines and lines equal to the one kept before are left out, up to 100 folders.
    QStringList listed;
    for (const QByteArray& line : referenceLines(bytes)) {
        if (listed.size() == HistoryCapacity)
            break;
        const QString folder = QString::fromLatin1(line);
        if (!folder.isEmpty() && (listed.isEmpty() || folder != listed.last()))
            listed.append(folder);
    }
    LoadedHistory loaded(bytes);
    require(historyEntries(loaded.state) == listed, "the folders loaded are not the file's");

    // EXIT writes them sorted by character code, each once.
    QStringList kept = listed;
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    QList<QByteArray> keptLines;
    for (const QString& folder : kept)
        keptLines.append(folder.toLatin1());
    const QByteArray written = loaded.saved();
    require(written == crLfFile(keptLines), "EXIT does not write the folders sorted, each once");
    require(historyEntries(loaded.state) == kept, "EXIT leaves a list other than the one written");

    LoadedHistory reloaded(written);
    require(historyEntries(reloaded.state) == kept, "the written history reads back differently");
    require(reloaded.saved() == written, "the history written twice differs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray contents(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    switch (data[0] == 's' ? 0 : data[0] == 'c' ? 1 : data[0] == 'h' ? 2 : data[0] % 3) {
    case 0:
        settings(contents);
        break;
    case 1:
        scales(contents);
        break;
    default:
        history(contents);
        break;
    }
    return 0;
}

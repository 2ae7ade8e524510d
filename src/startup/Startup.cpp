#include "startup/Startup.h"

#include "codes/CodeFileParser.h"
#include "codes/DecodeTable.h"
#include "core/Keyer.h"
#include "core/PortChoice.h"
#include "core/StartupRecord.h"
#include "core/Velkor1.h"
#include "errors/Advice.h"
#include "errors/ErrorReporter.h"
#include "platform/system/Desktop.h"
#include "platform/files/FileAccess.h"
#include "platform/files/FolderEntries.h"
#include "platform/port/PortIo.h"
#include "platform/runtime/RunTimeError.h"
#include "selection/TextFileSelection.h"
#include "storage/FirstRunMarker.h"
#include "storage/LineCountingReader.h"
#include "storage/ScaleFile.h"
#include "storage/SettingsFile.h"
#include "widgets/ColourLabel.h"
#include "widgets/MainControls.h"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QWidget>

namespace {

const QString CodeFileName = QStringLiteral("velkorcode.txt");
const QString CodeFileShownName = QStringLiteral("VelkorCode.txt");
const QString ScalesName = QStringLiteral("VelkorScales.txt");
const QString SettingsName = QStringLiteral("VelkorSettings.txt");
const QString HistoryName = QStringLiteral("VelkorHistory.txt");
const QString FirstRunMarkerName = QStringLiteral("ClearVelkor.txt");
const QString DriveRootC = QStringLiteral("C:\\");
constexpr int StartSpeed = 12;
constexpr Velkor1::Count StartShortestMark = 100000;

} // namespace

Startup::Startup(Velkor1& state, MainControls& controls, StartupParts parts)
    : state_(state), controls_(controls), parts_(parts)
{
}

QString Startup::fatalLoadMessage(const QString& context)
{
    const QStringList paragraphs = {
        QStringLiteral("A non-recoverable error has occurred during program loading and involves the following Velkor-generated statement:"),
        context,
        QStringLiteral("Please check that all the Velkor files are in the same folder (directory) as the program you are now trying to run. The folder must be on the Hard Drive."),
        QStringLiteral("If the data is corrupted re-copy the file of the same name from your original disk or FTP download."),
        QStringLiteral("If you cannot resolve the problem please advise Ferrick of the details via the Orvane Editorial Office (not via the Quillnet)."),
        QStringLiteral("The loading has been aborted and you will be returned to the previous screen."),
    };
    return paragraphs.join(QStringLiteral("\r\r"));
}

Startup::Outcome Startup::Velkor_Load()
{
    state_.ErrorContext = QStringLiteral("An unknown problem exists right at the start of loading Velkor.EXE");
    try {
        giveDefaults();
        checkPortLibrary();
    } catch (const RunTimeError&) {
        parts_.desktop.beep();
        parts_.desktop.messageBox(fatalLoadMessage(state_.ErrorContext), MessageIcon::Critical);
        return Outcome::Fatal;
    }
    try {
        recreateMissingFiles();
        load();
        if (!isPresent(FirstRunMarkerName))
            firstRun();
        finalSettings();
    } catch (const RunTimeError& error) {
        parts_.record.noteStopped(state_.ErrorContext, mend_);
        controls_.Velkor->hide();
        parts_.errors.report(error);
        return Outcome::Failed;
    }
    return Outcome::Loaded;
}

void Startup::giveDefaults()
{
    state_.ErrorAdvice = startupAdvice();
    state_.SlotPath[0] = SharedTexts::NoFileSelected;
    state_.SlotName[0] = SharedTexts::NoFileSelected;
    state_.SlotBytes[0] = 0;
    state_.ErrorContext = QStringLiteral("File VelkorCode.txt cannot be found, or its data is corrupted");
    parts_.files.openForReading(CodeFileName)->close();
    state_.PortData = 888;
    state_.PortStatus = 889;
    state_.PortControl = 890;
    state_.DefaultDrive = DriveRootC;
    state_.Rate = 4700;
    state_.LastFolder = DriveRootC;
    state_.FileSlot = 0;
    state_.LastSlot = 1;
    // Given here, not with the final settings, so that a start that stops part-way still
    // leaves the buttons their colours.
    state_.ColourSelected = Colours::Cyan;
    state_.ColourStop = Colours::Yellow;
    state_.ColourReady = Colours::Green;
    state_.ColourDimmed = Colours::ButtonFace;
}

void Startup::checkPortLibrary()
{
    // The first call into the port library shows whether it can be used at all.
    state_.ErrorContext = QStringLiteral("INPOUT32.DLL not found");
    parts_.port.Out32(static_cast<std::int16_t>(state_.PortData), 0);
}

bool Startup::isPresent(const QString& name)
{
    try {
        parts_.files.openForReading(name)->close();
        return true;
    } catch (const RunTimeError& error) {
        if (error.number() == ErrorNumber::FileNotFound)
            return false;
        state_.ErrorContext = QStringLiteral("Cannot read %1 in %2").arg(name, folderOf(name));
        mend_ = QStringLiteral("Let Velkor read %1, then start Velkor again").arg(name);
        throw;
    }
}

QString Startup::folderOf(const QString& name) const
{
    return QDir::toNativeSeparators(QFileInfo(pathText(parts_.files.nativePath(name))).absolutePath());
}

void Startup::recreateMissingFiles()
{
    state_.ErrorContext = QStringLiteral("Cannot find VelkorScales.txt");
    recreate(ScalesName, &Startup::writeScales);
    state_.ErrorContext = QStringLiteral("Cannot find VelkorSettings.txt");
    recreate(SettingsName, &Startup::saveDefaults);
    recreate(HistoryName, &Startup::createHistoryFile);
}

void Startup::recreate(const QString& name, void (Startup::*write)())
{
    if (isPresent(name))
        return;
    try {
        (this->*write)();
    } catch (const RunTimeError&) {
        const QString folder = folderOf(name);
        state_.ErrorContext = QStringLiteral("Cannot create %1 in %2").arg(name, folder);
        mend_ = QStringLiteral("Let Velkor write in %1, or start it in a folder it can write in").arg(folder);
        throw;
    }
    parts_.record.noteLoaded(name);
}

void Startup::mendOnFailure(const QString& file)
{
    mend_ = QStringLiteral("Mend %1, then start Velkor again").arg(file);
}

void Startup::writeReportingFailure(void (Startup::*write)())
{
    parts_.errors.trap([this, write] { (this->*write)(); });
}

void Startup::writeScales()
{
    parts_.scales.WriteScales();
}

void Startup::saveDefaults()
{
    parts_.settings.SaveDefaults();
}

void Startup::createHistoryFile()
{
    parts_.selection.createHistoryFileIfMissing();
}

void Startup::resetHistoryFile()
{
    parts_.selection.resetHistoryFile();
}

void Startup::writeFirstRunMarker()
{
    parts_.firstRunMarker.writeFirstRunMarker();
}

void Startup::load()
{
    state_.ErrorContext = QStringLiteral("Unknown error");
    mendOnFailure(ScalesName);
    parts_.scales.ReadScales();
    parts_.record.noteLoaded(ScalesName);
    mendOnFailure(CodeFileShownName);
    parseCodeFile();
    // The port and the folders below come from the settings file too.
    mendOnFailure(SettingsName);
    parts_.settings.ReadSettings();
    parts_.port.Out32(static_cast<std::int16_t>(state_.PortData), 0);
    controls_.Label9->setText(state_.SlotName[0]);
    controls_.Label8->setText(QStringLiteral("Rate = ") + QString::number(state_.Rate));
    state_.DefaultDrive = state_.DefaultPath;
    parts_.selection.showDefaultDrive();
    // The program's own choice of port button: the addresses are already set.
    for (std::size_t index = 0; index < controls_.Option1.size(); ++index)
        if (state_.PortData == PortChoice::baseAddressOf(static_cast<int>(index)))
            controls_.Option1[index]->setChecked(true);
    parts_.selection.openStartFolders();
    mendOnFailure(HistoryName);
    parts_.selection.loadHistory();
    // Only now are the settings whole in memory: the last folder they hold is in the history
    // box, from which a save writes it back.
    parts_.record.noteLoaded(SettingsName);
    parts_.record.noteLoaded(HistoryName);
}

void Startup::parseCodeFile()
{
    LineCountingReader codeFile(parts_.files.openForReading(CodeFileName));
    try {
        CodeFileParser(state_, *controls_.List1[0], *controls_.List1[1]).parse(codeFile);
    } catch (const RunTimeError&) {
        // Say which line stopped the parse, so that the user can mend the file.
        state_.ErrorContext =
            QStringLiteral("Unknown error: line %1 of %2 is empty").arg(codeFile.linesRead()).arg(CodeFileShownName);
        throw;
    }
}

void Startup::firstRun()
{
    writeReportingFailure(&Startup::writeFirstRunMarker);
    state_.DefaultPath = DriveRootC;
    parts_.keyer.CalibrateRate();
    writeReportingFailure(&Startup::saveDefaults);
    writeReportingFailure(&Startup::writeScales);
    writeReportingFailure(&Startup::resetHistoryFile);
}

void Startup::finalSettings()
{
    {
        // The program's own setting of the slider; its change handler runs once, just below.
        const QSignalBlocker quiet(controls_.HScroll1);
        controls_.HScroll1->setValue(StartSpeed);
    }
    state_.TextPos = 0;
    parts_.keyer.HScroll1_Change();
    FillDecodeLevels(state_);
    state_.RxShortestMark = StartShortestMark;
    state_.RxDahThreshold = 2 * state_.RxShortestMark;
    state_.RxLetterThreshold = 2 * state_.RxShortestMark;
    state_.RxWordThreshold = 7 * state_.RxShortestMark;
    BuildDecodeTable(state_);
    state_.ErrorContext.clear();
}

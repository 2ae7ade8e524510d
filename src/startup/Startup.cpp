/*
 * Runs the program's start-up in two guarded stages. Velkor_Load first gives defaults, opens the
 * code file and makes a first port write; any RunTimeError there beeps, shows fatalLoadMessage
 * with the error note's context and returns Fatal. The second stage recreates missing files, loads
 * them, runs firstRun when the marker file is absent and applies the final settings; a failure
 * there notes the context and mend_ in the record, hides the main window, reports the error and
 * returns Failed. Steps set the context, and load sets mend_, before work that can throw, so both
 * name the step that stopped.
 */
#include "startup/Startup.h"

#include "codes/CodeFileParser.h"
#include "codes/DecodeTable.h"
#include "core/ErrorNote.h"
#include "core/PortChoice.h"
#include "core/RecordParts.h"
#include "core/StartupRecord.h"
#include "core/TimingControls.h"
#include "errors/Advice.h"
#include "errors/ErrorReporter.h"
#include "platform/system/Desktop.h"
#include "platform/files/FileAccess.h"
#include "platform/files/FolderEntries.h"
#include "platform/port/common/PortIo.h"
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

// The name the code file is opened by; CodeFileShownName is the spelling put in messages.
const QString CodeFileName = QStringLiteral("velkorcode.txt");
const QString CodeFileShownName = QStringLiteral("VelkorCode.txt");
const QString ScalesName = QStringLiteral("VelkorScales.txt");
const QString SettingsName = QStringLiteral("VelkorSettings.txt");
const QString HistoryName = QStringLiteral("VelkorHistory.txt");
const QString FirstRunMarkerName = QStringLiteral("ClearVelkor.txt");
const QString DriveRootC = QStringLiteral("C:\\");
constexpr int StartSpeed = 12;
// Seeds RxShortestMark; finalSettings derives the dah, letter and word thresholds as 2, 2 and 7
// times it.
constexpr RecordCount StartShortestMark = 100000;

} // namespace

Startup::Startup(MainControls& controls, StartupParts parts) : controls_(controls), parts_(parts)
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
    // Set before the first try so that a throw before any step names itself still gives the fatal
    // message a context.
    parts_.errorNote.setContext(QStringLiteral("An unknown problem exists right at the start of loading Velkor.EXE"));
    try {
        giveDefaults();
        checkPortLibrary();
    } catch (const RunTimeError&) {
        parts_.desktop.beep();
        parts_.desktop.messageBox(fatalLoadMessage(parts_.errorNote.lines().ErrorContext), MessageIcon::Critical);
        return Outcome::Fatal;
    }
    try {
        recreateMissingFiles();
        load();
        // A marker that exists but cannot be read throws from isPresent into the handler below
        // rather than rerunning the first-run steps.
        if (!isPresent(FirstRunMarkerName))
            firstRun();
        finalSettings();
    } catch (const RunTimeError& error) {
        // mend_ holds what the last step set, and stays empty if none set it before the throw.
        parts_.record.noteStopped(parts_.errorNote.lines().ErrorContext, mend_);
        controls_.Velkor->hide();
        parts_.errors.report(error);
        return Outcome::Failed;
    }
    return Outcome::Loaded;
}

// Values used until load replaces them; ReadSettings later overwrites the port registers,
// DefaultPath, Rate, LastFolder and slot 0.
void Startup::giveDefaults()
{
    parts_.errorNote.setAdvice(startupAdvice());
    parts_.chosenFiles.SlotPath[0] = SharedTexts::NoFileSelected;
    parts_.chosenFiles.SlotName[0] = SharedTexts::NoFileSelected;
    parts_.chosenFiles.SlotBytes[0] = 0;
    parts_.errorNote.setContext(QStringLiteral("File VelkorCode.txt cannot be found, or its data is corrupted"));
    // Opening and closing only proves the file can be opened; a throw here reaches Velkor_Load's
    // fatal handler with the context above.
    parts_.files.openForReading(CodeFileName)->close();
    parts_.registers.PortData = 888;
    parts_.registers.PortStatus = 889;
    parts_.registers.PortControl = 890;
    parts_.chosenFiles.DefaultDrive = DriveRootC;
    parts_.units.Rate = 4700;
    parts_.chosenFiles.LastFolder = DriveRootC;
    parts_.chosenFiles.FileSlot = 0;
    parts_.chosenFiles.LastSlot = 1;
    // Given here, not with the final settings, so that a start that stops part-way still
    // leaves the buttons their colours.
    parts_.palette.ColourSelected = Colours::Cyan;
    parts_.palette.ColourStop = Colours::Yellow;
    parts_.palette.ColourReady = Colours::Green;
    parts_.palette.ColourDimmed = Colours::ButtonFace;
}

void Startup::checkPortLibrary()
{
    // The first call into the port library shows whether it can be used at all.
    parts_.errorNote.setContext(QStringLiteral("INPOUT32.DLL not found"));
    // Writes 0 to the data register at the default address; a throw is caught as fatal by
    // Velkor_Load.
    parts_.port.Out32(static_cast<std::int16_t>(parts_.registers.PortData), 0);
}

bool Startup::isPresent(const QString& name)
{
    // Only ErrorNumber::FileNotFound yields false; any other failure to open names the file and
    // its folder in the context and in mend_ and is rethrown.
    try {
        parts_.files.openForReading(name)->close();
        return true;
    } catch (const RunTimeError& error) {
        if (error.number() == ErrorNumber::FileNotFound)
            return false;
        parts_.errorNote.setContext(QStringLiteral("Cannot read %1 in %2").arg(name, folderOf(name)));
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
    parts_.errorNote.setContext(QStringLiteral("Cannot find VelkorScales.txt"));
    recreate(ScalesName, &Startup::writeScales);
    parts_.errorNote.setContext(QStringLiteral("Cannot find VelkorSettings.txt"));
    recreate(SettingsName, &Startup::saveDefaults);
    recreate(HistoryName, &Startup::createHistoryFile);
}

void Startup::recreate(const QString& name, void (Startup::*write)())
{
    // Nothing is done for a file already there; a throw from write names the folder and is
    // rethrown, and a created file is noted in the record as loaded.
    if (isPresent(name))
        return;
    try {
        (this->*write)();
    } catch (const RunTimeError&) {
        const QString folder = folderOf(name);
        parts_.errorNote.setContext(QStringLiteral("Cannot create %1 in %2").arg(name, folder));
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
    // Loads scales, code file, settings and history in that order, calling mendOnFailure before
    // each so that a throw names the file to mend.
    parts_.errorNote.setContext(QStringLiteral("Unknown error"));
    // Generic context for a failure whose step sets none; ReadScales, parseCodeFile and
    // ReadSettings replace it when they fail.
    mendOnFailure(ScalesName);
    parts_.scales.ReadScales();
    parts_.record.noteLoaded(ScalesName);
    mendOnFailure(CodeFileShownName);
    parseCodeFile();
    // The port and the folders below come from the settings file too.
    mendOnFailure(SettingsName);
    parts_.settings.ReadSettings();
    // The port is written again, now at the address ReadSettings read; a failure here is reported,
    // not fatal.
    parts_.port.Out32(static_cast<std::int16_t>(parts_.registers.PortData), 0);
    controls_.Label9->setText(parts_.chosenFiles.SlotName[0]);
    parts_.timing.showRate();
    parts_.chosenFiles.DefaultDrive = parts_.chosenFiles.DefaultPath;
    parts_.selection.showDefaultDrive();
    // The program's own choice of port button: the addresses are already set.
    for (std::size_t index = 0; index < controls_.Option1.size(); ++index)
        if (parts_.registers.PortData == PortChoice::baseAddressOf(static_cast<int>(index)))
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
        CodeFileParser(parts_.codes, *controls_.List1[0], *controls_.List1[1]).parse(codeFile);
    } catch (const RunTimeError&) {
        // Say which line stopped the parse, so that the user can mend the file.
        parts_.errorNote.setContext(
            QStringLiteral("Unknown error: line %1 of %2 is empty").arg(codeFile.linesRead()).arg(CodeFileShownName));
        throw;
    }
}

void Startup::firstRun()
{
    // Once the marker is written, a later failed write here does not bring the first run back on
    // the next start; each write's failure is reported and the rest still run.
    writeReportingFailure(&Startup::writeFirstRunMarker);
    parts_.chosenFiles.DefaultPath = DriveRootC;
    parts_.timing.CalibrateRate();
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
    parts_.text.TextPos = 0;
    parts_.timing.HScroll1_Change();
    FillDecodeLevels(parts_.codes);
    parts_.thresholds.RxShortestMark = StartShortestMark;
    // With 100000 this gives 200000 here and for letters, and 700000 for words.
    parts_.thresholds.RxDahThreshold = 2 * parts_.thresholds.RxShortestMark;
    parts_.thresholds.RxLetterThreshold = 2 * parts_.thresholds.RxShortestMark;
    parts_.thresholds.RxWordThreshold = 7 * parts_.thresholds.RxShortestMark;
    BuildDecodeTable(parts_.codes);
    parts_.errorNote.clearContext();
}

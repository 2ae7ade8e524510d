/*
 * Runs a start-up in two guarded stages over a single shared state object. Velkor_Load gives
 * defaults, checks that the code file opens and writes 0 to the port at the default data address;
 * a RunTimeError there beeps, shows fatalLoadMessage with the context of the step that threw and
 * returns Fatal. Then load parses the code file into the state and the two lists, and
 * finalSettings shows the slot name and Rate, sets the slider and colours and clears the context;
 * a failure there hides the main window, reports the error and returns Failed.
 */
#include "storage/Startup.h"

#include "codes/CodeFileParser.h"
#include "core/Keyer.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "errors/Advice.h"
#include "platform/Desktop.h"
#include "platform/FileAccess.h"
#include "platform/PortIo.h"
#include "platform/RunTimeError.h"
#include "ui/ColourLabel.h"
#include "ui/MainControls.h"

#include <QScrollBar>
#include <QWidget>
#include <QSignalBlocker>
#include <QStringList>

namespace {
const QString CodeFileName = QStringLiteral("velkorcode.txt");
}

Startup::Startup(Velkor1& state, MainControls& controls, PortIo& port, Desktop& desktop, FileAccess& files,
                 Keyer& keyer, ErrorReporter& errors)
    : state_(state), controls_(controls), port_(port), desktop_(desktop), files_(files), keyer_(keyer),
      errors_(errors)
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
    // Set before the try so that a throw inside giveDefaults still gives the fatal message a
    // context.
    state_.ErrorContext = QStringLiteral("An unknown problem exists right at the start of loading Velkor.EXE");
    try {
        giveDefaults();
        // Each check names itself in ErrorContext just before it runs, so the fatal message says
        // which of the two failed.
        state_.ErrorContext = QStringLiteral("File VelkorCode.txt cannot be found, or its data is corrupted");
        files_.openForReading(CodeFileName)->close();
        state_.ErrorContext = QStringLiteral("INPOUT32.DLL not found");
        port_.Out32(static_cast<std::int16_t>(state_.PortData), 0);
    } catch (const RunTimeError&) {
        desktop_.beep();
        desktop_.messageBox(fatalLoadMessage(state_.ErrorContext), MessageIcon::Critical);
        return Outcome::Fatal;
    }
    try {
        load();
        finalSettings();
    } catch (const RunTimeError& error) {
        controls_.Velkor->hide();
        errors_.report(error);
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
    state_.PortData = 888;
    state_.PortStatus = 889;
    state_.PortControl = 890;
    state_.DefaultDrive = QStringLiteral("C:\\");
    state_.Rate = 4700;
    state_.LastFolder = QStringLiteral("C:\\");
    state_.FileSlot = 0;
    state_.LastSlot = 1;
}

void Startup::load()
{
    state_.ErrorContext = QStringLiteral("Unknown error");
    // The reader returned by openForReading is a temporary that lives until the parse returns.
    CodeFileParser(state_, *controls_.List1[0], *controls_.List1[1]).parse(*files_.openForReading(CodeFileName));
}

void Startup::finalSettings()
{
    controls_.Label9->setText(state_.SlotName[0]);
    // With the default Rate of 4700 the label reads "Rate = 4700".
    controls_.Label8->setText(QStringLiteral("Rate = ") + QString::number(state_.Rate));
    {
        // The program's own setting of the slider; its change handler runs once, just below.
        const QSignalBlocker quiet(controls_.HScroll1);
        controls_.HScroll1->setValue(12);
    }
    state_.TextPos = 0;
    keyer_.HScroll1_Change();
    // Colours are given only here, after load, so a start that fails in load leaves them as they
    // stood.
    state_.ColourSelected = Colours::Cyan;
    state_.ColourStop = Colours::Yellow;
    state_.ColourReady = Colours::Green;
    state_.ColourDimmed = Colours::ButtonFace;
    state_.ErrorContext.clear();
}

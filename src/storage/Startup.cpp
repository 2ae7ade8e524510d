#include "storage/Startup.h"

#include "core/Velkor1.h"
#include "errors/Advice.h"
#include "platform/Desktop.h"
#include "platform/PortIo.h"
#include "platform/RunTimeError.h"
#include "ui/ColourLabel.h"
#include "ui/MainControls.h"

#include <QScrollBar>
#include <QStringList>

Startup::Startup(Velkor1& state, MainControls& controls, PortIo& port, Desktop& desktop)
    : state_(state), controls_(controls), port_(port), desktop_(desktop)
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

bool Startup::Velkor_Load()
{
    state_.ErrorContext = QStringLiteral("An unknown problem exists right at the start of loading Velkor.EXE");
    try {
        giveDefaults();
        state_.ErrorContext = QStringLiteral("INPOUT32.DLL not found");
        port_.Out32(static_cast<std::int16_t>(state_.PortData), 0);
    } catch (const RunTimeError&) {
        desktop_.beep();
        desktop_.messageBox(fatalLoadMessage(state_.ErrorContext), MessageIcon::Critical);
        return false;
    }
    finalSettings();
    return true;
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

void Startup::finalSettings()
{
    controls_.Label9->setText(state_.SlotName[0]);
    controls_.Label8->setText(QStringLiteral("Rate = ") + QString::number(state_.Rate));
    controls_.HScroll1->setValue(12);
    state_.SpeedSetting = controls_.HScroll1->value();
    state_.TextPos = 0;
    state_.ColourSelected = Colours::Cyan;
    state_.ColourStop = Colours::Yellow;
    state_.ColourReady = Colours::Green;
    state_.ColourDimmed = Colours::ButtonFace;
    state_.ErrorContext.clear();
}

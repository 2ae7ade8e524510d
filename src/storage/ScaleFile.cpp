#include "storage/ScaleFile.h"

#include "core/Velkor1.h"
#include "platform/files/FileAccess.h"
#include "platform/runtime/RunTimeError.h"
#include "storage/LineCountingReader.h"
#include "widgets/MainControls.h"
#include "widgets/ScaleBox.h"

namespace {

const QString ScaleFileName = QStringLiteral("VelkorScales.txt");
const QString LineMarker = QStringLiteral(".");

void showFromStart(ScaleBox* box, const QString& text)
{
    box->setText(text);
    // A scale reads from its left end; setText leaves the view at the right.
    box->setCursorPosition(0);
}

} // namespace

ScaleFile::ScaleFile(Velkor1& state, MainControls& controls, FileAccess& files)
    : state_(state), controls_(controls), files_(files)
{
}

void ScaleFile::WriteScales()
{
    state_.ErrorContext = ScaleFileName;
    const auto writer = files_.replaceWhole(ScaleFileName);
    writer->writeLine(LineMarker + controls_.Text2->text());
    writer->writeLine(LineMarker + controls_.Text3->text());
    writer->close();
    state_.ErrorContext.clear();
}

void ScaleFile::ReadScales()
{
    LineCountingReader reader(files_.openForReading(ScaleFileName));
    try {
        showFromStart(controls_.Text2, reader.readLine().mid(1));
        showFromStart(controls_.Text3, reader.readLine().mid(1));
    } catch (const RunTimeError&) {
        state_.ErrorContext = QStringLiteral("Unknown error: line %1 of %2 is missing: the file needs 2 lines")
                                  .arg(reader.linesRead())
                                  .arg(ScaleFileName);
        throw;
    }
    reader.close();
}

/*
 * Stores the two scale boxes' texts in a two-line file. WriteScales replaces the file whole,
 * writing each text behind a "." marker, and clears the context only after close succeeds;
 * ReadScales reads the lines back, strips each line's first character and shows each text from its
 * start.
 */
#include "storage/ScaleFile.h"

#include "core/ErrorNote.h"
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

ScaleFile::ScaleFile(ErrorNote& errorNote, MainControls& controls, FileAccess& files)
    : errorNote_(errorNote), controls_(controls), files_(files)
{
}

void ScaleFile::WriteScales()
{
    errorNote_.setContext(ScaleFileName);
    const auto writer = files_.replaceWhole(ScaleFileName);
    writer->writeLine(LineMarker + controls_.Text2->text());
    writer->writeLine(LineMarker + controls_.Text3->text());
    writer->close();
    errorNote_.clearContext();
}

void ScaleFile::ReadScales()
{
    LineCountingReader reader(files_.openForReading(ScaleFileName));
    try {
        showFromStart(controls_.Text2, reader.readLine().mid(1));
        showFromStart(controls_.Text3, reader.readLine().mid(1));
    } catch (const RunTimeError&) {
        errorNote_.setContext(QStringLiteral("Unknown error: line %1 of %2 is missing: the file needs 2 lines")
                              .arg(reader.linesRead())
                              .arg(ScaleFileName));
        throw;
    }
    reader.close();
}

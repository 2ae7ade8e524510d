#pragma once

#include <QString>

class QListWidget;
class TextReader;
struct CodesPart;

// Reads the code file: every data line sets its character's send code in CodeTable,
// and every line becomes a row of both code listings, in file order in the binary-order
// listing and in listing order in the alphabetical one.
class CodeFileParser {
public:
    CodeFileParser(CodesPart& codes, QListWidget& binaryOrder, QListWidget& alphabetical);

    // Expects both listings and CodeTable empty; closes the file when done. An empty or
    // all-blank line raises error 5 and ends the parse; what earlier lines made stays.
    void parse(TextReader& file);

private:
    void addHeaderRows();
    void readDataLine(const QString& trimmedLine);
    void listLine(const QString& line);

    CodesPart& codes_;
    QListWidget& binaryOrder_;
    QListWidget& alphabetical_;
};

/*
 * Checks the code file shipped with the program, read from VELKOR_DATA_DIR and parsed by the real
 * parser. Each character of the printed Morse table must get its code as digits, and no other
 * character may get one. The file must use CR LF line ends throughout. Each data row must have
 * four tab-separated columns whose bit count and binary value agree with the code. Rows must be
 * sorted by element count, then by value.
 */
#include "ParsedCodeFile.h"

#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

namespace {

// The international Morse code as it is printed, kept apart from the shipped file's digits.
const std::map<char, const char*> MorseCode = {
    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},    {'D', "-.."},    {'E', "."},      {'F', "..-."},
    {'G', "--."},    {'H', "...."},   {'I', ".."},      {'J', ".---"},   {'K', "-.-"},    {'L', ".-.."},
    {'M', "--"},     {'N', "-."},     {'O', "---"},     {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},
    {'S', "..."},    {'T', "-"},      {'U', "..-"},     {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},
    {'Y', "-.--"},   {'Z', "--.."},
    {'0', "-----"},  {'1', ".----"},  {'2', "..---"},   {'3', "...--"},  {'4', "....-"},  {'5', "....."},
    {'6', "-...."},  {'7', "--..."},  {'8', "---.."},   {'9', "----."},
    {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."},  {'\'', ".----."}, {'!', "-.-.--"}, {'/', "-..-."},
    {'(', "-.--."},  {')', "-.--.-"}, {'&', ".-..."},   {':', "---..."}, {';', "-.-.-."}, {'=', "-...-"},
    {'+', ".-.-."},  {'-', "-....-"}, {'_', "..--.-"},  {'"', ".-..-."}, {'$', "...-..-"}, {'@', ".--.-."},
};

// Dots become 0 and dashes 1, so "-.-." gives "1010".
QString asDigits(const char* dotsAndDashes)
{
    QString digits = QString::fromLatin1(dotsAndDashes);
    digits.replace(QLatin1Char('.'), QLatin1Char('0'));
    digits.replace(QLatin1Char('-'), QLatin1Char('1'));
    return digits;
}

QByteArray shippedBytes()
{
    QFile file(QStringLiteral(VELKOR_DATA_DIR "/VelkorCode.txt"));
    // A helper that returns a value cannot use ASSERT, so a failed open is only recorded; readAll
    // then gives empty bytes and the content checks fail too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    return file.readAll();
}

TEST(ShippedCodeFile, EveryCharacterHasItsMorseCode)
{
    ParsedCodeFile parsed;
    parsed.parse(shippedBytes());

    for (const auto& [character, morse] : MorseCode)
        EXPECT_EQ(parsed.state.CodeTable[static_cast<unsigned char>(character)], asDigits(morse)) << character;
    for (std::size_t code = 0; code < parsed.state.CodeTable.size(); ++code) {
        // Characters outside the printed table must have no code at all.
        if (MorseCode.count(static_cast<char>(code)) == 0) {
            EXPECT_TRUE(parsed.state.CodeTable[code].isEmpty()) << "unexpected code for " << code;
        }
    }
}

// An empty or blank line would make the parse above fail; here the line ends themselves.
TEST(ShippedCodeFile, EveryLineEndsInCrLf)
{
    const QByteArray bytes = shippedBytes();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts of CR and of CR LF mean no CR stands alone; the next line does the same for LF.
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

TEST(ShippedCodeFile, DataLinesAreInBinaryValueOrderWithTheirColumns)
{
    ParsedCodeFile parsed;
    parsed.parse(shippedBytes());

    QList<std::pair<int, int>> order;
    int characters = 0;
    for (const QString& row : ParsedCodeFile::rows(parsed.binaryOrder).mid(2)) {
        // Comment rows have no columns and take no place in the order.
        if (row.startsWith(QLatin1Char('*')))
            continue;
        const QStringList columns = row.split(QLatin1Char('\t'));
        ASSERT_EQ(columns.size(), 4) << qPrintable(row);
        const QString& code = columns[1];
        EXPECT_EQ(columns[0].size(), 1) << qPrintable(row);
        // For a row "C\t1010\t4\t10" the bit count 4 is the code's length and 10 is 1010 read in
        // base 2.
        EXPECT_EQ(columns[2].toInt(), code.size()) << qPrintable(row);
        bool binary = false;
        EXPECT_EQ(columns[3].toInt(), code.toInt(&binary, 2)) << qPrintable(row);
        EXPECT_TRUE(binary) << qPrintable(row);
        // Pairs sort by element count first, then by value: E (1, 0), then T (1, 1), then I (2,
        // 0).
        order.append({static_cast<int>(code.size()), code.toInt(nullptr, 2)});
        ++characters;
    }
    // One data row for each character of the printed table, so no character is listed twice.
    EXPECT_EQ(characters, static_cast<int>(MorseCode.size()));
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

} // namespace

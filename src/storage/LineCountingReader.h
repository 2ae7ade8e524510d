#pragma once

#include "platform/files/FileAccess.h"

#include <memory>

// A reader that counts the lines read through it, so a failure can name its line.
class LineCountingReader : public TextReader {
public:
    explicit LineCountingReader(std::unique_ptr<TextReader> reader) : reader_(std::move(reader)) {}

    bool atEnd() override { return reader_->atEnd(); }
    QString readLine() override
    {
        ++linesRead_;
        return reader_->readLine();
    }
    void close() override { reader_->close(); }

    int linesRead() const { return linesRead_; }

private:
    std::unique_ptr<TextReader> reader_;
    int linesRead_ = 0;
};

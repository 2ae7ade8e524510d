#pragma once

#include <QByteArray>
#include <QString>

// The single-byte form of a text: one byte per character, '?' for a character outside Latin-1.
QByteArray toLatin1Bytes(const QString& text);

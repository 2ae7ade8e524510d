#pragma once

#include <QString>
#include <QStringList>

// Whether the command line asks for the usage ("--help" or "-h").
bool asksForUsage(const QStringList& arguments);

// What the velkor command takes: its options and the environment it reads, one form per line.
QString usageText();

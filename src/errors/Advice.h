#pragma once

#include <QString>

// The advice shown by the first report that finds nothing better to say.
QString startupAdvice();

// The advice line of a report: chosen by the error number, overridden by a context
// that names a PROBLEM; otherwise the advice left from before stands.
QString chooseAdvice(int errorNumber, const QString& context, const QString& currentAdvice);

/*
 * Builds the advice line of an error report. It gives either a fixed start-up line or one chosen
 * by the error number, and a context beginning with PROBLEM overrides both.
 */
#include "errors/Advice.h"

QString startupAdvice()
{
    return QStringLiteral("This error has been intercepted by the PC System, not by the Velkor program.")
        + QStringLiteral("If the problem persists please report its details and circumstances of it occurring to Ferrick at Orvane");
}

QString chooseAdvice(int errorNumber, const QString& context, const QString& currentAdvice)
{
    // Numbers not listed below keep the advice already set.
    QString advice = currentAdvice;
    switch (errorNumber) {
    case 6: advice = QStringLiteral("You appear to have found an excessively large number"); break;
    case 68:
    case 71: advice = QStringLiteral("Drive not ready"); break;
    case 53: advice = QStringLiteral("File not found at stated location"); break;
    case 57: advice = QStringLiteral("There may be something wrong with your disk"); break;
    case 70:
    case 75: advice = QStringLiteral("Are you trying to write to a Read-Only disk?"); break;
    case 76: advice = QStringLiteral("File Path not found. If you are in Directory and the filter is On, click it Off"); break;
    default: break;
    }
    // Checked after the switch, so it wins over any number; case is ignored, so "Problem reading"
    // matches.
    if (context.left(7).toUpper() == QLatin1String("PROBLEM"))
        advice = QStringLiteral("Drive not ready or your disk is corrupted");
    return advice;
}

#pragma once

#include <QString>

// The files Velkor keeps in its working folder, as the start-up names them.
inline const QString CodeName = QStringLiteral("VelkorCode.txt");
inline const QString ScalesName = QStringLiteral("VelkorScales.txt");
inline const QString SettingsName = QStringLiteral("VelkorSettings.txt");
inline const QString HistoryName = QStringLiteral("VelkorHistory.txt");

#pragma once

#include <QWidget>

// Shows a window, not modal, in front of the others and active.
inline void bringToFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

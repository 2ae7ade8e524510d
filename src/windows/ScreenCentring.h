#pragma once

class QWidget;

// Moves a top-level window so that it sits in the middle of the primary screen's free area.
void centreOnPrimaryScreen(QWidget& window);
// Moves a top-level window back onto the primary screen's free area as far as it runs past it.
void keepOnPrimaryScreen(QWidget& window);

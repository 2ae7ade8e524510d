#pragma once

struct MainControls;
class ErrorNote;
struct PalettePart;

// Gives the action buttons the dimmed look of a running mode and Stop its busy colour.
// The buttons stay enabled, so a click on one still meets the busy guard.
void DimButtons(const PalettePart& palette, MainControls& controls, ErrorNote& errorNote);

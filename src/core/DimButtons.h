#pragma once

struct MainControls;
struct Velkor1;

// Gives the action buttons the dimmed look of a running mode and Stop its busy colour.
// The buttons stay enabled, so a click on one still meets the busy guard.
void DimButtons(Velkor1& state, MainControls& controls);

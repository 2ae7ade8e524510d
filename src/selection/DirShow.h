#pragma once

struct SelectionScope;

// Refreshes the selection window from the current slot, the default drive and the pattern:
// the drive and extension labels, the history box's text, the file list, the file-name box
// and the size line. Reports its own failures.
void dirshow(SelectionScope& scope);

#pragma once

// Asks the windowing system to report a held key's auto-repeat as presses only, with no
// release until the key is really let go. Call it once, after the application object exists.
// True when the system agreed: on X11, XKB's detectable auto-repeat granted on the program's own
// connection. Elsewhere (offscreen, Wayland) nothing is asked and the answer is false; the
// program then tells the release half of an auto-repeat by the press that follows it.
bool requestDetectableAutoRepeat();

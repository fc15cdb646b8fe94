// Legends that follow what the keys type: the keyboard layout's characters, and the word keys' suggestions.
#pragma once

#include "platform/platform.h"

// Under Legends=layout, the keys show what they type in the keyboard layout of the application in use,
// at the level the panel's Shift, AltGr and Caps Lock put them in; the keys are written anew only when
// the layout or the level changed since the last time, and only those whose look changed are
// invalidated (none without a window).
void refreshLayoutLegends(PlatformWindow* window);
// Every legend that follows the state of the keyboard, after a press or anything that changes what the
// panel holds: the layout's and the word keys'.
void refreshKeyLegends(PlatformWindow* window);
// Back to the state at start: nothing written yet.
void resetLegends();

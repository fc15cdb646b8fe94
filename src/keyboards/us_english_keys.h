// The characters of the US English keyboard layout, for the seams that have no system layout to ask.
#pragma once

#include <cstdint>

// The character a virtual key types in US English, with or without Shift; 0 for none.
char16_t usEnglishCharacter(uint8_t virtualKey, bool shift);

// Legends written from a keyboard layout: every key that types a character shows what it types.
#pragma once

#include <cstdint>

struct KeyboardLayout;

// Where the characters of a keyboard layout are read: one of the keyboard tables, or, without one,
// two functions that ask the system for the layout it calls `layout` (the platform's).
struct LayoutSource {
    const KeyboardLayout* table;
    uint32_t layout;
    int (*keyText)(uint32_t layout, uint8_t virtualKey, unsigned levels, char16_t* out, bool* dead);
    uint8_t (*virtualKeyAt)(uint32_t layout, uint16_t scanCode);
};

// The place on a US keyboard that a key's code names under Keys=position (its scan code), 0 for a code
// that names no place of the typing keys, and always 0 under Keys=code.
uint16_t positionOfCode(uint8_t code);
// The virtual key that a key's code stands for in a keyboard layout: the code itself, or under
// Keys=position the layout's key at the code's place (0 where the layout has none).
uint8_t layoutVirtualKey(uint8_t code, const LayoutSource& source);

// Writes the legends of every key whose first-layer code types a character in the layout, at
// `levels` (LEVEL_* bits; AltGr is left out where the layout has no AltGr level): what the key types
// at that level (a letter upper-case, as on a physical keyboard), what Shift adds where it is not just
// that letter's other case, and what AltGr adds; dead keys marked. A key written before that types
// nothing now gets the keymap's legends back; the Fn legends, and keys that never typed a character,
// are left alone. `changed` (MAX_KEYS flags, or null) marks the keys whose look changed. False, and
// nothing written, when there is no table or no memory to keep the keymap's legends in.
bool writeLayoutLegends(const LayoutSource& source, unsigned levels, bool* changed);
// Forgets the keymap's legends kept for the keys written: the table is about to be filled anew.
void resetLayoutLegends();

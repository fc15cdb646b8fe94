// What the keys of a few keyboard layouts type, written from the layouts' published charts: the answer of
// the seams that have no system layout to ask (the native tools, the tests' fake), and the source of
// pictures of what a user of one of those layouts sees.
#pragma once

#include <cstdint>

#include "platform/platform.h" // the levels of a key

// One key position of a layout.
struct KeyboardKey {
    uint16_t scan;      // the position's scan code (set 1)
    uint8_t vk;         // the virtual key the layout gives that position
    char16_t levels[4]; // what it types: alone, with Shift, with AltGr, with Shift and AltGr; 0 none
    uint8_t dead;       // bit n: levels[n] is a dead key (its spacing form is in levels[n])
    bool capsLock;      // Caps Lock acts on it as Shift does (alone and with Shift only)
};

struct KeyboardLayout {
    const char* name; // "us", "fr", "de", "ru", "ja"
    uint32_t id;      // the system's identifier of the layout (language in the low word)
    bool altGr;       // right Alt is AltGr: the system adds a left Ctrl to it
    const KeyboardKey* keys;
    int count;
};

extern const KeyboardLayout KEYBOARD_LAYOUTS[];
extern const int KEYBOARD_LAYOUT_COUNT;

// The layout of that name or identifier; null for none.
const KeyboardLayout* findKeyboardLayout(const char* name);
const KeyboardLayout* keyboardLayoutById(uint32_t id);
// The US English layout, the first of the table.
const KeyboardLayout& usEnglishLayout();

// What `virtualKey` types at `levels` (LEVEL_* bits) in the layout: the units written to `out` (room for
// 2), 0 for none; `dead` says whether it is a dead key. Control characters are left out.
int keyboardKeyText(const KeyboardLayout& layout, uint8_t virtualKey, unsigned levels, char16_t* out, bool* dead);
// The virtual key at a position of the layout; 0 for a position it does not have.
uint8_t keyboardVirtualKeyAt(const KeyboardLayout& layout, uint16_t scan);
// The position of a virtual key in the layout; 0 for a key it does not have.
uint16_t keyboardScanOf(const KeyboardLayout& layout, uint8_t virtualKey);

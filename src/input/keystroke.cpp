// Keystroke injection: the one place that makes keyboard input, what each key holds down, bulk releases.
#include "input/input.h"
#include "layout/characters.h"
#include "layout/keytable.h"
#include "layout/layout_legends.h"
#include "layout/vkeynames.h"

namespace {

constexpr uint8_t VK_LCONTROL = 0xA2;
constexpr uint8_t VK_RMENU = 0xA5;

// Whether a key other than `except` holds `code` down: two keys may send one code, and the system
// holds it until the last of them lets go. A character holds nothing in the system.
bool heldByAnotherKey(uint8_t code, int except)
{
    for (int i = 0; keyTable && code != VK_CHARACTER && i < keyTable->count; ++i) {
        if (i != except && heldCodes[i].held && heldCodes[i].code == code)
            return true;
    }
    return false;
}

// A key event at a place of the keyboard: the layout's key there, with the place's own scan code, so
// that the application types what the physical key at that place types.
void sendPlacedKeyEvent(uint8_t virtualKey, uint16_t place, bool up)
{
    if (place == 0) {
        sendKeyEvent(virtualKey, up);
        return;
    }
    platformSendKeyEvent(virtualKey, static_cast<uint16_t>(place & 0xFF),
                         (up ? KEY_EVENT_UP : 0) | (place > 0xFF ? KEY_EVENT_EXTENDED : 0));
}

void sendCharacter(char32_t character, bool up)
{
    char16_t units[2];
    const int count = encodeUtf16(character, units);
    for (int i = 0; i < count; ++i)
        platformSendCharacter(units[i], up);
}

// Whether the key is a latched or locked Ctrl, Alt or Windows key.
bool latchedCommandKey(int index)
{
    const unsigned command = MODIFIER_CONTROL | MODIFIER_ALT | MODIFIER_WINDOWS;
    return keyTable->keys[index].kind == KeyKind::Latching && heldCodes[index].held &&
           (modifierOf(heldCodes[index].code) & command) != 0;
}

// Before a character goes: the latched and locked Ctrl, Alt and Windows keys let go, so that the
// application gets the character and no shortcut (one a finger holds down stays, as the user means
// it). An Alt or Windows key let go alone would open a menu, so a Ctrl tap goes first where no Ctrl
// is held.
void letGoOfCommandKeys(int except)
{
    unsigned lifted = 0;
    for (int i = 0; i < keyTable->count; ++i) {
        if (i != except && latchedCommandKey(i))
            lifted |= modifierOf(heldCodes[i].code);
    }
    if (lifted == 0)
        return;
    if ((lifted & (MODIFIER_ALT | MODIFIER_WINDOWS)) && !(heldModifiers() & MODIFIER_CONTROL)) {
        sendKeyEvent(VK_LCONTROL, false);
        sendKeyEvent(VK_LCONTROL, true);
    }
    for (int i = 0; i < keyTable->count; ++i) {
        if (i != except && latchedCommandKey(i)) {
            letGoOfKey(nullptr, i);
            repaintDue[i] = true;
        }
    }
}

// With AltGr the system holds a left Ctrl of its own, and lets go of it with AltGr's key-up only
// while the layout still has AltGr: after a switch of layout it would stay held.
void letGoOfAddedControl()
{
    if (!(heldModifiers() & MODIFIER_CONTROL) && platformKeyDown(VK_LCONTROL))
        sendKeyEvent(VK_LCONTROL, true);
}

} // namespace

unsigned modifierOf(uint8_t code)
{
    switch (code) {
    case 0x10:
    case 0xA0:
    case 0xA1: return MODIFIER_SHIFT;
    case 0x11:
    case 0xA2:
    case 0xA3: return MODIFIER_CONTROL;
    case 0x12:
    case 0xA4: return MODIFIER_ALT;
    case VK_RMENU: return MODIFIER_ALT | MODIFIER_RIGHT_ALT;
    case 0x5B:
    case 0x5C: return MODIFIER_WINDOWS;
    default: return 0;
    }
}

unsigned heldModifiers()
{
    unsigned held = 0;
    for (int i = 0; keyTable && i < keyTable->count; ++i) {
        if (heldCodes[i].held)
            held |= modifierOf(heldCodes[i].code);
    }
    return held;
}

void sendKeyEvent(uint8_t virtualKey, bool up)
{
    // The program's own codes act inside the keyboard only; no application may receive them. A key
    // whose name the keymap did not know has code 0, which names no key at all.
    if (virtualKey == 0 || virtualKey == VK_FN || virtualKey == VK_EXIT || virtualKey == VK_CHARACTER ||
        isWordKey(virtualKey))
        return;
    uint32_t scan = platformScanCode(virtualKey);
    uint32_t flags = up ? KEY_EVENT_UP : 0;
    // The layout names an extended key (right Ctrl and Alt, arrows, the navigation block) by an 0xE0
    // prefix above the low byte; the event carries that prefix as a flag, or applications see another
    // key. A key with any other prefix (Pause's 0xE1) has no scan code of its own that an event can
    // carry: its low byte is another key's (Pause's would be Right Ctrl's), so it goes by its virtual
    // key alone.
    if (scan > 0xFF) {
        if ((scan >> 8) == 0xE0) {
            scan &= 0xFF;
            flags |= KEY_EVENT_EXTENDED;
        } else {
            scan = 0;
        }
    }
    platformSendKeyEvent(virtualKey, static_cast<uint16_t>(scan), flags);
}

void pressKeyCode(int index, uint8_t code)
{
    if (!keyTable || index < 0 || index >= keyTable->count || code == VK_EXIT || isWordKey(code))
        return;
    HeldCode& held = heldCodes[index];
    if (code == VK_FN) {
        held.layer = true;
        fnLayer = 1;
        return;
    }
    const KeyRecord& key = keyTable->keys[index];
    char32_t character = 0;
    uint16_t place = 0;
    uint8_t sent = code;
    if (code == VK_CHARACTER) {
        character = fnLayer == 1 && key.fnVk == VK_CHARACTER ? key.fnCharacter : key.character;
        if (heldModifiers() & MODIFIER_SHIFT)
            character = upperCaseCharacter(character);
    } else if ((place = positionOfCode(code)) != 0) {
        sent = platformVirtualKeyAt(platformKeyboardLayout(), place);
        // A place the layout in use has no key at goes as the code itself.
        if (sent == 0) {
            sent = code;
            place = 0;
        }
    }
    // A key pressed again while it holds another code (a second finger in the other layer) lets go of
    // that code first: a key holds one code at a time.
    if (held.held && (held.code != sent || held.character != character))
        releaseKeyCode(index);
    held.place = place;
    held.character = character;
    if (code == VK_CHARACTER) {
        letGoOfCommandKeys(index);
        sendCharacter(character, false);
    } else if (key.kind == KeyKind::Normal || !heldByAnotherKey(sent, index)) {
        // A Normal key types its code again, as a held key's repeat does; a modifier already held down
        // by another key of the same code is not pressed twice.
        sendPlacedKeyEvent(sent, place, false);
    }
    held.held = true;
    held.code = sent;
}

void releaseKeyCode(int index)
{
    if (index < 0 || index >= MAX_KEYS || !heldCodes[index].held)
        return;
    HeldCode& held = heldCodes[index];
    held.held = false;
    if (held.code == VK_CHARACTER) {
        sendCharacter(held.character, true);
    } else if (!heldByAnotherKey(held.code, index)) {
        sendPlacedKeyEvent(held.code, held.place, true);
        if (held.code == VK_RMENU)
            letGoOfAddedControl();
    }
}

void repeatKeyCode(int index)
{
    if (index < 0 || index >= MAX_KEYS || !heldCodes[index].held)
        return;
    const HeldCode& held = heldCodes[index];
    if (held.code == VK_CHARACTER) {
        letGoOfCommandKeys(index);
        sendCharacter(held.character, false);
    } else {
        sendPlacedKeyEvent(held.code, held.place, false);
    }
}

void letGoOfKey(PlatformWindow* window, int index)
{
    if (!keyTable || index < 0 || index >= keyTable->count)
        return;
    releaseKeyCode(index);
    if (holdsFnLayer(index)) {
        heldCodes[index].layer = false;
        releaseFnLayer(window);
    }
    KeyRecord& key = keyTable->keys[index];
    key.state = KeyState::Up;
    if (window)
        platformInvalidateRect(window, key.bounds);
}

bool holdsFnLayer(int index)
{
    return index >= 0 && index < MAX_KEYS && heldCodes[index].layer;
}

void releaseFnLayer(PlatformWindow* window)
{
    fnLayer = 0;
    if (!keyTable)
        return;
    // Every key that shows the layer lets go of it, a second Fn key included; one that also holds a
    // code stays down for that code until its own release. A Locked key holds the layer until it is
    // tapped itself, as a Locked Shift holds Shift: the layer stays on for it.
    for (int i = 0; i < keyTable->count; ++i) {
        if (!holdsFnLayer(i))
            continue;
        if (keyTable->keys[i].state == KeyState::Locked) {
            fnLayer = 1;
            continue;
        }
        heldCodes[i].layer = false;
        if (heldCodes[i].held)
            continue;
        keyTable->keys[i].state = KeyState::Up;
        if (window)
            platformInvalidateRect(window, keyTable->keys[i].bounds);
    }
}

void releaseAllLatchingKeys()
{
    if (!keyTable)
        return;
    // Whatever the state, so that nothing the panel pressed can stay held in the system; each with
    // the code its key-down sent. A key that never went down has nothing to let go of.
    for (int i = 0; i < keyTable->count; ++i) {
        if (keyTable->keys[i].kind == KeyKind::Latching)
            letGoOfKey(nullptr, i);
    }
}

void releaseDownLatchingKeys(PlatformWindow* window)
{
    if (!keyTable || typingHeldByPress())
        return;
    // Locked keys are left alone: they stay held until tapped again. So are keys a finger holds down.
    for (int i = 0; i < keyTable->count; ++i) {
        const KeyRecord& key = keyTable->keys[i];
        if (key.kind == KeyKind::Latching && key.state == KeyState::Down && !heldByPress(i))
            letGoOfKey(window, i);
    }
}

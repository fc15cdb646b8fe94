// Win32 keyboard input, clock and keyboard settings of the platform seam.
#include <windows.h>

#include "platform/platform.h"
#include "platform/system_calls_win32.h"
#include "platform/window_win32.h"

static_assert(KEY_EVENT_EXTENDED == KEYEVENTF_EXTENDEDKEY && KEY_EVENT_UP == KEYEVENTF_KEYUP,
              "the seam's event flags are the platform's own");

namespace {

// The clock, chosen at its first reading (winmm is not loaded before it is needed).
DWORD(WINAPI* systemClock)() = nullptr;

} // namespace

void platformSendKeyEvent(uint16_t virtualKey, uint16_t scanCode, uint32_t flags)
{
    // One record per call, filled completely: a zero time lets the system stamp the event.
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scanCode;
    input.ki.dwFlags = flags;
    input.ki.time = 0;
    input.ki.dwExtraInfo = KEYBOARD_INPUT_SIGNATURE;
    SendInput(1, &input, sizeof(INPUT));
}

namespace {

// The focused application types in its own thread's layout, not the keyboard's.
HKL foregroundLayout()
{
    const HWND foreground = GetForegroundWindow();
    return GetKeyboardLayout(foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0);
}

// What a key types in a layout with the given keys down: the units, negative for a dead key.
int typedUnits(uint8_t virtualKey, const BYTE* keys, HKL layout, WCHAR* out, int capacity)
{
    // Flag 4 leaves the keyboard state alone: a dead key the user typed before still applies to the
    // application's next character.
    return ToUnicodeEx(virtualKey, MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC, layout), keys, out, capacity, 0x4,
                       layout);
}

} // namespace

char16_t platformKeyCharacter(uint8_t virtualKey, bool shift)
{
    BYTE keys[256] = {};
    if (shift)
        keys[VK_SHIFT] = 0x80;
    WCHAR out[4] = {};
    return typedUnits(virtualKey, keys, foregroundLayout(), out, 4) == 1 ? static_cast<char16_t>(out[0]) : 0;
}

namespace {

// Layouts are 32-bit values sign-extended into a handle, as the system makes them.
HKL layoutHandle(uint32_t layout)
{
    return reinterpret_cast<HKL>(static_cast<intptr_t>(static_cast<int32_t>(layout)));
}

} // namespace

int platformKeyText(uint32_t layout, uint8_t virtualKey, unsigned levels, char16_t* out, bool* dead)
{
    BYTE keys[256] = {};
    if (levels & LEVEL_SHIFT)
        keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
    // AltGr is the system's left Ctrl and right Alt together.
    if (levels & LEVEL_ALTGR)
        keys[VK_CONTROL] = keys[VK_LCONTROL] = keys[VK_MENU] = keys[VK_RMENU] = 0x80;
    if (levels & LEVEL_CAPS_LOCK)
        keys[VK_CAPITAL] = 0x01;
    WCHAR units[8] = {};
    int count = typedUnits(virtualKey, keys, layoutHandle(layout), units, 8);
    *dead = count < 0;
    if (count < 0) {
        // A system older than Windows 10 1607 ignores flag 4 and keeps the dead key pending; the same
        // key again types it out and leaves nothing pending.
        WCHAR flushed[8];
        typedUnits(virtualKey, keys, layoutHandle(layout), flushed, 8);
        count = 1;
    }
    if (count < 1 || count > 2 || units[0] < 0x20 || units[0] == 0x7F) {
        *dead = false;
        return 0;
    }
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<char16_t>(units[i]);
    return count;
}

uint8_t platformVirtualKeyAt(uint32_t layout, uint16_t scanCode)
{
    return static_cast<uint8_t>(MapVirtualKeyExW(scanCode, MAPVK_VSC_TO_VK_EX, layoutHandle(layout)));
}

uint32_t platformKeyboardLayout()
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(foregroundLayout()));
}

bool platformKeyDown(uint8_t virtualKey)
{
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

bool platformCapsLockOn()
{
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
}

void platformSendCharacter(char16_t unit, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = 0;
    input.ki.wScan = unit;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    input.ki.time = 0;
    input.ki.dwExtraInfo = KEYBOARD_INPUT_SIGNATURE;
    SendInput(1, &input, sizeof(INPUT));
}

uint32_t platformScanCode(uint8_t virtualKey)
{
    // The extended form of the mapping is the one that reports the 0xE0 prefix of extended keys.
    return MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC_EX, GetKeyboardLayout(0));
}

KeyboardRepeatSettings platformKeyboardRepeatSettings()
{
    // The system's own defaults stand in for a setting that cannot be read.
    int delay = 1;
    DWORD speed = 31;
    if (!SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0))
        delay = 1;
    if (!SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0))
        speed = 31;
    return {delay, static_cast<int32_t>(speed)};
}

uint32_t platformMilliseconds()
{
    // The tick count counts the same milliseconds since the system started, in coarser steps.
    if (!systemClock)
        systemClock = loaded::loadMultimedia() ? loaded::timeGetTime : GetTickCount;
    return systemClock();
}

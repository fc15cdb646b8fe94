// Switch scanning on Windows: the switch key's hook, the right-click switch and the "Scan Keys" item.
#include "app/app_win32.h"

#include "input/input.h"
#include "input/scan.h"
#include "layout/options.h"
#include "platform/window_win32.h"
#include "resource.h"

namespace {

// Set while scanning is on, and kept after it is turned off until every key-down it swallowed has come
// up. Auto-show's keyboard hook is a separate one: it lives as long as auto-show is on, lets every key
// through, and must not take the switch for typing on a physical keyboard.
struct ScanHook {
    HHOOK keyboard;
    // Per virtual key: its key-down was swallowed as the switch, so its repeats and its key-up are
    // swallowed with it. Every other key-up goes through, wherever its down went, or the key would
    // stay down in the program that had its press.
    bool swallowed[256];
    int swallowedCount;
    // Per virtual key: its key-down went to a program (or was held when the hook was set), so its
    // repeats are no switch and its key-up follows it there.
    bool passed[256];
};

ScanHook scanHook = {};

uint8_t keyOf(const KBDLLHOOKSTRUCT& key)
{
    return static_cast<uint8_t>(key.vkCode);
}

// What the keyboard injects itself (a key of the panel that is the scan key, typed by the switch while
// it is still held) is never the switch; a switch interface whose driver injects its key is one.
bool ownEvent(const KBDLLHOOKSTRUCT& key)
{
    return (key.flags & LLKHF_INJECTED) != 0 && key.dwExtraInfo == KEYBOARD_INPUT_SIGNATURE;
}

void removeScanHook()
{
    if (scanHook.keyboard)
        UnhookWindowsHookEx(scanHook.keyboard);
    scanHook = {};
}

// Returns at once: the switch is only posted, and handled when the window's messages get to it, so
// that no input waits for the keyboard.
LRESULT CALLBACK onScanKeyHook(int code, WPARAM message, LPARAM data)
{
#ifdef PLUMTIDE_BENCH
    ++app.hookCalls;
#endif
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    if (code == HC_ACTION && !ownEvent(*key)) {
        const uint8_t vk = keyOf(*key);
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        if (down && !scanHook.swallowed[vk] && isScanSwitchPress(*key)) {
            scanHook.swallowed[vk] = true;
            ++scanHook.swallowedCount;
            PostMessageW(app.window, WM_SCAN_SWITCH, 0, 0);
            return 1;
        }
        if (!scanHook.swallowed[vk])
            scanHook.passed[vk] = down;
        if (scanHook.swallowed[vk]) {
            if (!down) {
                scanHook.swallowed[vk] = false;
                // Scanning went off while the switch was held: the hook has done its last work.
                if (--scanHook.swallowedCount == 0 && !scanState.on)
                    PostMessageW(app.window, WM_SCAN_HOOK_IDLE, 0, 0);
            }
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, message, data);
}

} // namespace

bool isScanSwitchPress(const KBDLLHOOKSTRUCT& key)
{
    const uint8_t vk = keyOf(key);
    if (ownEvent(key))
        return false;
    if (scanHook.swallowed[vk])
        return true;
    return !scanHook.passed[vk] && isScanKey(keymapOptions.scanKey, key.vkCode) && scanSwitchActs();
}

void setScanningForRun(HWND window, bool on)
{
    if (on && !scanHook.keyboard) {
        scanHook.keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, onScanKeyHook, app.instance, 0);
        // A key held as the hook is set went down in a program, which is to have its release too. Asked
        // here, not in the hook, which runs before the system records the event it reports.
        for (int vk = 1; vk < 256; ++vk)
            scanHook.passed[vk] =
                isScanKey(keymapOptions.scanKey, static_cast<uint32_t>(vk)) && (GetAsyncKeyState(vk) & 0x8000) != 0;
    }
    if (!on && scanHook.swallowedCount == 0)
        removeScanHook();
    setScanning(platformWindow(window), on);
    CheckMenuItem(app.popupMenu, IDM_SCAN, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void toggleScanning(HWND window)
{
    setScanningForRun(window, !scanState.on);
}

void stopScanning(HWND window)
{
    removeScanHook();
    setScanning(platformWindow(window), false);
}

void onRightButton(HWND window)
{
    // While scanning runs the whole panel is the switch; the menu is still the tray icon's.
    if (scanState.on)
        scanSwitch(platformWindow(window));
    else
        showPopupMenu(window);
}

void onScanSwitch(HWND window)
{
    scanSwitch(platformWindow(window));
}

void onScanHookIdle()
{
    if (!scanState.on && scanHook.swallowedCount == 0)
        removeScanHook();
}

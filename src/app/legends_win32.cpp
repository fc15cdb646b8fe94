// Legends that follow the keyboard layout: written anew when the system reports another foreground window or input
// language.
#include "app/app_win32.h"
#include "input/legends.h"
#include "platform/window_win32.h"

namespace {

// The system's reports that may mean another layout: no timer, nothing at idle.
struct LayoutWatch {
    HWINEVENTHOOK foreground; // another window came to the foreground
    HWINEVENTHOOK focus;      // the focus moved, within a window too: layouts may be per window
    UINT shellMessage;        // the shell's reports, among them a switch of input language
    bool shellRegistered;
};

LayoutWatch watch = {};

void relabel()
{
    if (!app.window)
        return;
    refreshLayoutLegends(platformWindow(app.window));
    UpdateWindow(app.window);
}

void CALLBACK onWindowEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD)
{
#ifdef PLUMTIDE_BENCH
    ++app.hookCalls;
#endif
    relabel();
}

} // namespace

void startLayoutWatch(HWND window)
{
    if (keymapOptions.legends != LegendSource::Layout)
        return;
    const DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
    watch.foreground =
        SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, onWindowEvent, 0, 0, flags);
    watch.focus = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, onWindowEvent, 0, 0, flags);
    watch.shellMessage = RegisterWindowMessageW(L"SHELLHOOK");
    watch.shellRegistered = watch.shellMessage != 0 && RegisterShellHookWindow(window);
}

bool onLayoutWatchMessage(UINT message, WPARAM wParam)
{
    if (!watch.shellRegistered || message != watch.shellMessage)
        return false;
    // The high bit marks a report about a full-screen window; the kind is the rest.
    if ((wParam & 0x7FFF) == HSHELL_LANGUAGE || (wParam & 0x7FFF) == HSHELL_WINDOWACTIVATED)
        relabel();
    return true;
}

void stopLayoutWatch(HWND window)
{
    if (watch.foreground)
        UnhookWinEvent(watch.foreground);
    if (watch.focus)
        UnhookWinEvent(watch.focus);
    if (watch.shellRegistered)
        DeregisterShellHookWindow(window);
    watch = {};
}

// The Win32 keyboard seam under a real system: extended scan codes and the event that reaches a window.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "input/input.h"

namespace {

// Checks the Win32 side of key input against the running system rather than the recording fake. It
// covers the scan codes and characters the platform functions look up, the keyboard repeat
// settings they read, and real key events sent by sendKeyEvent. The FocusedWindow fixture
// registers a window class whose procedure, recordKeys, appends each key-down and key-up to the
// shared received list. SetUp clears that list, creates and focuses the window and pumps messages
// for a moment; each test then sends keys and pumps until the expected messages arrive. TearDown
// destroys the window and checks that right Ctrl is not left held.
constexpr uint8_t VK_A_KEY = 0x41;

// Right Ctrl shares its low byte 0x1D with left Ctrl, so only the extended prefix in the high byte
// tells the two apart; an unextended key such as VK_A_KEY comes back as its bare scan code.
TEST(ScanCode, OfTheRightHandModifiersCarriesTheExtendedPrefix)
{
    EXPECT_EQ(platformScanCode(VK_RCONTROL), 0xE01Du);
    EXPECT_EQ(platformScanCode(VK_RMENU), 0xE038u);
    EXPECT_EQ(platformScanCode(VK_LCONTROL), 0x1Du);
    EXPECT_EQ(platformScanCode(VK_A_KEY), 0x1Eu);
}

// Under Wine the layout is US English (see the Wine notes); a key without a character gives 0.
TEST(KeyCharacter, IsTheLayoutsWithAndWithoutShift)
{
    EXPECT_EQ(platformKeyCharacter(VK_A_KEY, false), u'a');
    EXPECT_EQ(platformKeyCharacter(VK_A_KEY, true), u'A');
    EXPECT_EQ(platformKeyCharacter(VK_OEM_1, true), u':');
    EXPECT_EQ(platformKeyCharacter(VK_LEFT, false), 0);
}

TEST(KeyboardRepeatSettings, AreInTheDocumentedRanges)
{
    // The bounds are those of the system's keyboard delay setting (0 to 3) and repeat speed
    // setting (0 to 31).
    const KeyboardRepeatSettings settings = platformKeyboardRepeatSettings();
    EXPECT_GE(settings.delay, 0);
    EXPECT_LE(settings.delay, 3);
    EXPECT_GE(settings.speed, 0);
    EXPECT_LE(settings.speed, 31);
}

struct Received {
    UINT message;
    WPARAM virtualKey;
    LPARAM flags;
};

std::vector<Received> received;

// Records only WM_KEYDOWN and WM_KEYUP, and passes every message on to DefWindowProcW, so the
// window is created, focused and destroyed like any other.
LRESULT CALLBACK recordKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_KEYUP)
        received.push_back({message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

// A focused window of the test's own receives the synthesised events as an application would.
class FocusedWindow : public testing::Test {
protected:
    void SetUp() override
    {
        received.clear();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = recordKeys;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"PlumtideSeamTest";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, L"PlumtideSeamTest", L"seam", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                 nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        SetFocus(window);
        // A condition that is never true makes this just handle messages for 200 ms, so activation
        // and focus can settle before a test sends keys.
        pumpUntil([] { return false; }, 200);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        EXPECT_EQ(GetAsyncKeyState(VK_RCONTROL) & 0x8000, 0) << "right Ctrl left down";
    }

    // Handles messages until `done` or the deadline; true when done.
    template <class Done>
    static bool pumpUntil(Done done, DWORD deadlineMs)
    {
        const DWORD start = GetTickCount();
        // GetTickCount wraps around, but the unsigned subtraction still gives the elapsed time
        // across the wrap.
        while (!done()) {
            if (GetTickCount() - start > deadlineMs)
                return false;
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            // Waits up to 20 ms or until any input arrives, so the loop neither spins nor sleeps
            // past the next message.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return true;
    }

    HWND window = nullptr;
};

TEST_F(FocusedWindow, ReceivesTheRightCtrlAsAnExtendedKey)
{
    ASSERT_EQ(GetFocus(), window);
    sendKeyEvent(VK_RCONTROL, false);
    ASSERT_TRUE(pumpUntil([] { return !received.empty(); }, 5000)) << "no key-down arrived";
    // Between the down and the up, the system's own key state must show right Ctrl held; bit
    // 0x8000 of GetAsyncKeyState means the key is down.
    EXPECT_NE(GetAsyncKeyState(VK_RCONTROL) & 0x8000, 0);
    sendKeyEvent(VK_RCONTROL, true);
    ASSERT_TRUE(pumpUntil([] { return received.size() >= 2; }, 5000)) << "no key-up arrived";

    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(received[1].message, static_cast<UINT>(WM_KEYUP));
    for (const Received& event : received) {
        // The window sees the generic VK_CONTROL, not VK_RCONTROL; the side shows only in lParam,
        // where bits 16 to 23 hold the scan code and bit 24 the extended flag.
        EXPECT_EQ(event.virtualKey, static_cast<WPARAM>(VK_CONTROL));
        EXPECT_EQ((event.flags >> 16) & 0xFF, 0x1D) << "scan code";
        EXPECT_NE(event.flags & (1 << 24), 0) << "extended-key bit";
    }
}

} // namespace

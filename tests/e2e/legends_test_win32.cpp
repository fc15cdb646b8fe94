// Character keys and legends from the keyboard layout, on the real keyboard under Wine (whose only layout is US
// English).
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_support_win32.h"

using e2e::Keyboard;

namespace {

// Four character keys across the bottom row (where the test finds them), one beyond the basic plane.
constexpr wchar_t CHARACTER_KEYMAP[] = L"OPT:Panel=keys\r\n"
                                       L"TAG:2,472,80,40,\r\n"
                                       L"@N,128,552,240,80,0,,,,U+00E9,U+00E9\r\n"
                                       L"@N,384,552,240,80,0,,,,U+20AC,U+20AC\r\n"
                                       L"@N,640,552,240,80,0,,,,U+1F600,U+1F600\r\n"
                                       L"@N,896,552,240,80,0,,,,U+00E8,U+00E8\r\n";

TEST(CharacterKeys, TypeTheirCharactersIntoAnEditWhateverTheLayout)
{
    struct Field {
        HWND frame = CreateWindowExW(0, L"#32770", L"Field", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 200,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 40, 300, 30, frame, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        ~Field() { DestroyWindow(frame); }
        std::wstring text() const
        {
            wchar_t buffer[16] = {};
            GetWindowTextW(edit, buffer, 16);
            return buffer;
        }
    } field;
    SetForegroundWindow(field.frame);
    SetFocus(field.edit);
    ASSERT_TRUE(e2e::waitUntil([&] { return GetFocus() == field.edit; }));
    const std::string keymap = e2e::keymapBytes(CHARACTER_KEYMAP);
    Keyboard keyboard(&keymap);
    ASSERT_TRUE(keyboard.start());
    for (int key : {0, 1, 2}) {
        const POINT at = e2e::rowKeyPoint(keyboard.window(), key);
        e2e::tap(at.x, at.y);
    }
    EXPECT_TRUE(e2e::waitUntil([&] { return field.text() == L"\u00E9\u20AC\U0001F600"; })) << field.text().size();
    EXPECT_EQ(GetFocus(), field.edit);
}

// The shipped keymap of the built-in layout, with an option line first; `semicolon` relabels the key of
// VK_OEM_1, which it labels ":" and ":" as the keyboard's own does.
std::string builtInKeymap(const wchar_t* options, const wchar_t* semicolon)
{
    std::ifstream file(PLUMTIDE_SOURCE_ROOT "/layouts/builtin.keymap", std::ios::binary);
    std::string keymap = e2e::keymapBytes(options) + std::string(std::istreambuf_iterator<char>(file), {});
    const std::string key = e2e::keymapBytes(L",0,:,:,,VK_OEM_1,");
    const size_t at = keymap.find(key);
    if (semicolon && at != std::string::npos)
        keymap.replace(at, key.size(), e2e::keymapBytes((std::wstring(L",0,") + semicolon + L",:,,VK_OEM_1,").c_str()));
    return keymap;
}

// The screen's pixels over the built-in key of VK_OEM_1 while a keyboard with this keymap shows.
std::vector<COLORREF> semicolonKeyPixels(const std::string& keymap)
{
    Keyboard keyboard(&keymap);
    if (!keyboard.start())
        return {};
    keyboard.sync();
    const auto capture = [] {
        std::vector<COLORREF> pixels;
        for (int y = 268 - 40; y < 268 + 40; y += 2) {
            for (int x = 818 - 32; x < 818 + 32; x += 2)
                pixels.push_back(e2e::screenPixel(x, y));
        }
        return pixels;
    };
    // Painted once the picture holds still between two looks.
    std::vector<COLORREF> pixels = capture();
    e2e::waitUntil([&] {
        std::vector<COLORREF> again = capture();
        std::swap(again, pixels);
        return again == pixels;
    });
    return pixels;
}

// Wine's layout is US English, where that key types ";" and with Shift ":": the built-in layout's
// legends say ":" twice, the layout's say what it types.
TEST(LayoutLegends, TheBuiltInSemicolonKeyShowsWhatItTypes)
{
    const std::vector<COLORREF> fromLayout = semicolonKeyPixels(builtInKeymap(L"OPT:Legends=layout\r\n", nullptr));
    const std::vector<COLORREF> written = semicolonKeyPixels(builtInKeymap(L"", L";"));
    const std::vector<COLORREF> builtIn = semicolonKeyPixels(builtInKeymap(L"", nullptr));
    ASSERT_FALSE(fromLayout.empty());
    EXPECT_EQ(fromLayout, written) << "the key does not show \";\" and \":\"";
    EXPECT_NE(fromLayout, builtIn);
}

} // namespace

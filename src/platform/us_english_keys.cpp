// The US English layout's characters, as Windows' own layout gives them with Caps Lock off.
#include "platform/us_english_keys.h"

namespace {

// One row per key that is neither a letter nor a digit: its virtual key and the unit it types
// without and with Shift.
struct Punctuation {
    uint8_t virtualKey;
    char16_t plain;
    char16_t shifted;
};

// Space, Backspace, Tab, Enter and Escape are here too, typing the same unit with or without
// Shift.
constexpr Punctuation PUNCTUATION[] = {
    {0xBA, u';', u':'},  {0xBB, u'=', u'+'},   {0xBC, u',', u'<'},   {0xBD, u'-', u'_'},
    {0xBE, u'.', u'>'},  {0xBF, u'/', u'?'},   {0xC0, u'`', u'~'},   {0xDB, u'[', u'{'},
    {0xDC, u'\\', u'|'}, {0xDD, u']', u'}'},   {0xDE, u'\'', u'"'},  {0x20, u' ', u' '},
    {0x08, 0x08, 0x08},  {0x09, u'\t', u'\t'}, {0x0D, u'\r', u'\r'}, {0x1B, 0x1B, 0x1B},
};

// Indexed by digit: VK_0 (0x30) gives index 0, ')', and VK_1 gives '!'.
constexpr char16_t SHIFTED_DIGITS[] = u")!@#$%^&*(";

} // namespace

char16_t usEnglishCharacter(uint8_t virtualKey, bool shift)
{
    // Letter keys' codes are the uppercase ASCII letters. For example, 0x41 with Shift types 'A',
    // and without Shift adds 0x20 to type 'a'.
    if (virtualKey >= 0x41 && virtualKey <= 0x5A)
        return static_cast<char16_t>(shift ? virtualKey : virtualKey + 0x20);
    if (virtualKey >= 0x30 && virtualKey <= 0x39)
        return shift ? SHIFTED_DIGITS[virtualKey - 0x30] : static_cast<char16_t>(virtualKey);
    for (const Punctuation& key : PUNCTUATION) {
        if (key.virtualKey == virtualKey)
            return shift ? key.shifted : key.plain;
    }
    // 0 for any other key, for example F1 (0x70).
    return 0;
}

// The US English layout's characters, as Windows' own layout gives them with Caps Lock off.
#include "keyboards/us_english_keys.h"

#include "keyboards/keyboard_tables.h"

namespace {

// The keys that type a control character, which the layout's table leaves out.
struct ControlKey {
    uint8_t virtualKey;
    char16_t character;
};

constexpr ControlKey CONTROL_KEYS[] = {
    {0x08, 0x08},
    {0x09, u'\t'},
    {0x0D, u'\r'},
    {0x1B, 0x1B},
};

// The ISO key left of Z: US English boards have none, so these seams never typed anything for it.
constexpr uint8_t VK_OEM_102 = 0xE2;

} // namespace

char16_t usEnglishCharacter(uint8_t virtualKey, bool shift)
{
    for (const ControlKey& key : CONTROL_KEYS) {
        if (key.virtualKey == virtualKey)
            return key.character;
    }
    if (virtualKey == VK_OEM_102)
        return 0;
    char16_t text[2];
    bool dead = false;
    if (keyboardKeyText(usEnglishLayout(), virtualKey, shift ? LEVEL_SHIFT : 0, text, &dead) != 1 || dead)
        return 0;
    return text[0];
}

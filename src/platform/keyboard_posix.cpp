// The native tools' keyboard: with no system layout to ask, the US English layout's table answers.
#include "keyboards/keyboard_tables.h"
#include "platform/platform.h"

int platformKeyText(uint8_t virtualKey, unsigned levels, char16_t* out, bool* dead)
{
    return keyboardKeyText(usEnglishLayout(), virtualKey, levels, out, dead);
}

uint8_t platformVirtualKeyAt(uint16_t scanCode)
{
    return keyboardVirtualKeyAt(usEnglishLayout(), scanCode);
}

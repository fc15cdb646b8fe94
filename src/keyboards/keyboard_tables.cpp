// The typing keys of five keyboard layouts as their published charts give them, and the lookups over them.
#include "keyboards/keyboard_tables.h"

#include <cstring>

namespace {

// The `dead` bits of the levels that carry a dead key.
constexpr uint8_t DEAD_PLAIN = 1;
// Each bit is 1 shifted left by the level index keyboardKeyText works out (0 alone, 1 Shift, 2
// AltGr, 3 both), and it reads the bit back with (dead >> level) & 1; so FR's 0x1A key, marked
// DEAD_PLAIN | DEAD_SHIFTED = 3, has both ^ and ¨ dead.
constexpr uint8_t DEAD_SHIFTED = 2;
// No constant covers level 3 (Shift with AltGr), and no table entry marks that level dead; FR's
// '2' and '7' keys use this bit, so their AltGr ~ and ` are dead while é, 2, è and 7 are not.
constexpr uint8_t DEAD_ALTGR = 4;

// The system's names for the punctuation keys, written out because the portable core has no system header.
constexpr uint8_t VK_OEM_1 = 0xBA;
// These values are compared as they stand with KeyboardKey::vk and with the virtual keys callers
// pass in, so each must equal the value the system reports; one constant sits on different
// positions per layout, as VK_OEM_1 at scan 0x27 on US but 0x1B on FR and 0x28 on JA.
constexpr uint8_t VK_OEM_PLUS = 0xBB;
constexpr uint8_t VK_OEM_COMMA = 0xBC;
constexpr uint8_t VK_OEM_MINUS = 0xBD;
constexpr uint8_t VK_OEM_PERIOD = 0xBE;
constexpr uint8_t VK_OEM_2 = 0xBF;
constexpr uint8_t VK_OEM_3 = 0xC0;
constexpr uint8_t VK_OEM_4 = 0xDB;
constexpr uint8_t VK_OEM_5 = 0xDC;
constexpr uint8_t VK_OEM_6 = 0xDD;
constexpr uint8_t VK_OEM_7 = 0xDE;
constexpr uint8_t VK_OEM_8 = 0xDF;
// Every layout puts this on scan 0x56 except JA, which gives it to the Ro key at 0x73; asking JA
// for scan 0x56 gets 0.
constexpr uint8_t VK_OEM_102 = 0xE2;
// The Japanese keyboard's Hankaku/Zenkaku key, as the system reports it while direct input is on.
constexpr uint8_t VK_OEM_AUTO = 0xF3;

// Each entry is {scan, vk, levels, dead, capsLock}; levels the braces leave out are zero, which
// keyboardKeyText reads as typing nothing, so every AltGr level here is empty. Lookups stop at the
// first match, so a second entry with the same scan or virtual key would never be found.
constexpr KeyboardKey US_KEYS[] = {
    {0x02, '1', {u'1', u'!'}, 0, false},
    {0x03, '2', {u'2', u'@'}, 0, false},
    {0x04, '3', {u'3', u'#'}, 0, false},
    {0x05, '4', {u'4', u'$'}, 0, false},
    {0x06, '5', {u'5', u'%'}, 0, false},
    {0x07, '6', {u'6', u'^'}, 0, false},
    {0x08, '7', {u'7', u'&'}, 0, false},
    {0x09, '8', {u'8', u'*'}, 0, false},
    {0x0A, '9', {u'9', u'('}, 0, false},
    {0x0B, '0', {u'0', u')'}, 0, false},
    {0x0C, VK_OEM_MINUS, {u'-', u'_'}, 0, false},
    {0x0D, VK_OEM_PLUS, {u'=', u'+'}, 0, false},
    {0x10, 'Q', {u'q', u'Q'}, 0, true},
    {0x11, 'W', {u'w', u'W'}, 0, true},
    {0x12, 'E', {u'e', u'E'}, 0, true},
    {0x13, 'R', {u'r', u'R'}, 0, true},
    {0x14, 'T', {u't', u'T'}, 0, true},
    {0x15, 'Y', {u'y', u'Y'}, 0, true},
    {0x16, 'U', {u'u', u'U'}, 0, true},
    {0x17, 'I', {u'i', u'I'}, 0, true},
    {0x18, 'O', {u'o', u'O'}, 0, true},
    {0x19, 'P', {u'p', u'P'}, 0, true},
    {0x1A, VK_OEM_4, {u'[', u'{'}, 0, false},
    {0x1B, VK_OEM_6, {u']', u'}'}, 0, false},
    {0x1E, 'A', {u'a', u'A'}, 0, true},
    {0x1F, 'S', {u's', u'S'}, 0, true},
    {0x20, 'D', {u'd', u'D'}, 0, true},
    {0x21, 'F', {u'f', u'F'}, 0, true},
    {0x22, 'G', {u'g', u'G'}, 0, true},
    {0x23, 'H', {u'h', u'H'}, 0, true},
    {0x24, 'J', {u'j', u'J'}, 0, true},
    {0x25, 'K', {u'k', u'K'}, 0, true},
    {0x26, 'L', {u'l', u'L'}, 0, true},
    {0x27, VK_OEM_1, {u';', u':'}, 0, false},
    {0x28, VK_OEM_7, {u'\'', u'"'}, 0, false},
    {0x29, VK_OEM_3, {u'`', u'~'}, 0, false},
    {0x2B, VK_OEM_5, {u'\\', u'|'}, 0, false},
    {0x2C, 'Z', {u'z', u'Z'}, 0, true},
    {0x2D, 'X', {u'x', u'X'}, 0, true},
    {0x2E, 'C', {u'c', u'C'}, 0, true},
    {0x2F, 'V', {u'v', u'V'}, 0, true},
    {0x30, 'B', {u'b', u'B'}, 0, true},
    {0x31, 'N', {u'n', u'N'}, 0, true},
    {0x32, 'M', {u'm', u'M'}, 0, true},
    {0x33, VK_OEM_COMMA, {u',', u'<'}, 0, false},
    {0x34, VK_OEM_PERIOD, {u'.', u'>'}, 0, false},
    {0x35, VK_OEM_2, {u'/', u'?'}, 0, false},
    {0x39, ' ', {u' ', u' '}, 0, false},
    // US keyboards are ANSI and lack this key, but the layout still answers for it when an ISO board has it.
    {0x56, VK_OEM_102, {u'\\', u'|'}, 0, false},
};

// AZERTY: the digits are the shifted level of the number row, so Caps Lock gives them too.
constexpr KeyboardKey FR_KEYS[] = {
    {0x02, '1', {u'&', u'1'}, 0, true},
    {0x03, '2', {u'é', u'2', u'~'}, DEAD_ALTGR, true},
    {0x04, '3', {u'"', u'3', u'#'}, 0, true},
    {0x05, '4', {u'\'', u'4', u'{'}, 0, true},
    {0x06, '5', {u'(', u'5', u'['}, 0, true},
    {0x07, '6', {u'-', u'6', u'|'}, 0, true},
    {0x08, '7', {u'è', u'7', u'`'}, DEAD_ALTGR, true},
    {0x09, '8', {u'_', u'8', u'\\'}, 0, true},
    {0x0A, '9', {u'ç', u'9', u'^'}, 0, true},
    {0x0B, '0', {u'à', u'0', u'@'}, 0, true},
    {0x0C, VK_OEM_4, {u')', u'°', u']'}, 0, false},
    {0x0D, VK_OEM_PLUS, {u'=', u'+', u'}'}, 0, false},
    {0x10, 'A', {u'a', u'A'}, 0, true},
    {0x11, 'Z', {u'z', u'Z'}, 0, true},
    {0x12, 'E', {u'e', u'E', u'€'}, 0, true},
    {0x13, 'R', {u'r', u'R'}, 0, true},
    {0x14, 'T', {u't', u'T'}, 0, true},
    {0x15, 'Y', {u'y', u'Y'}, 0, true},
    {0x16, 'U', {u'u', u'U'}, 0, true},
    {0x17, 'I', {u'i', u'I'}, 0, true},
    {0x18, 'O', {u'o', u'O'}, 0, true},
    {0x19, 'P', {u'p', u'P'}, 0, true},
    {0x1A, VK_OEM_6, {u'^', u'¨'}, DEAD_PLAIN | DEAD_SHIFTED, false},
    {0x1B, VK_OEM_1, {u'$', u'£', u'¤'}, 0, false},
    {0x1E, 'Q', {u'q', u'Q'}, 0, true},
    {0x1F, 'S', {u's', u'S'}, 0, true},
    {0x20, 'D', {u'd', u'D'}, 0, true},
    {0x21, 'F', {u'f', u'F'}, 0, true},
    {0x22, 'G', {u'g', u'G'}, 0, true},
    {0x23, 'H', {u'h', u'H'}, 0, true},
    {0x24, 'J', {u'j', u'J'}, 0, true},
    {0x25, 'K', {u'k', u'K'}, 0, true},
    {0x26, 'L', {u'l', u'L'}, 0, true},
    {0x27, 'M', {u'm', u'M'}, 0, true},
    // Caps Lock gives the shifted %, not a capital ù: the layout has none.
    {0x28, VK_OEM_3, {u'ù', u'%'}, 0, true},
    {0x29, VK_OEM_7, {u'²'}, 0, false},
    {0x2B, VK_OEM_5, {u'*', u'µ'}, 0, false},
    {0x2C, 'W', {u'w', u'W'}, 0, true},
    {0x2D, 'X', {u'x', u'X'}, 0, true},
    {0x2E, 'C', {u'c', u'C'}, 0, true},
    {0x2F, 'V', {u'v', u'V'}, 0, true},
    {0x30, 'B', {u'b', u'B'}, 0, true},
    {0x31, 'N', {u'n', u'N'}, 0, true},
    {0x32, VK_OEM_COMMA, {u',', u'?'}, 0, false},
    {0x33, VK_OEM_PERIOD, {u';', u'.'}, 0, false},
    {0x34, VK_OEM_2, {u':', u'/'}, 0, false},
    {0x35, VK_OEM_8, {u'!', u'§'}, 0, false},
    {0x39, ' ', {u' ', u' '}, 0, false},
    {0x56, VK_OEM_102, {u'<', u'>'}, 0, false},
};

// QWERTZ: the virtual keys follow the letters, so Y and Z swap places with their positions.
constexpr KeyboardKey DE_KEYS[] = {
    {0x02, '1', {u'1', u'!'}, 0, false},
    {0x03, '2', {u'2', u'"', u'²'}, 0, false},
    {0x04, '3', {u'3', u'§', u'³'}, 0, false},
    {0x05, '4', {u'4', u'$'}, 0, false},
    {0x06, '5', {u'5', u'%'}, 0, false},
    {0x07, '6', {u'6', u'&'}, 0, false},
    {0x08, '7', {u'7', u'/', u'{'}, 0, false},
    {0x09, '8', {u'8', u'(', u'['}, 0, false},
    {0x0A, '9', {u'9', u')', u']'}, 0, false},
    {0x0B, '0', {u'0', u'=', u'}'}, 0, false},
    // ß has no capital on this layout; Shift gives ?, which Caps Lock leaves alone.
    {0x0C, VK_OEM_4, {u'ß', u'?', u'\\'}, 0, false},
    {0x0D, VK_OEM_6, {u'´', u'`'}, DEAD_PLAIN | DEAD_SHIFTED, false},
    {0x10, 'Q', {u'q', u'Q', u'@'}, 0, true},
    {0x11, 'W', {u'w', u'W'}, 0, true},
    {0x12, 'E', {u'e', u'E', u'€'}, 0, true},
    {0x13, 'R', {u'r', u'R'}, 0, true},
    {0x14, 'T', {u't', u'T'}, 0, true},
    {0x15, 'Z', {u'z', u'Z'}, 0, true},
    {0x16, 'U', {u'u', u'U'}, 0, true},
    {0x17, 'I', {u'i', u'I'}, 0, true},
    {0x18, 'O', {u'o', u'O'}, 0, true},
    {0x19, 'P', {u'p', u'P'}, 0, true},
    {0x1A, VK_OEM_1, {u'ü', u'Ü'}, 0, true},
    {0x1B, VK_OEM_PLUS, {u'+', u'*', u'~'}, 0, false},
    {0x1E, 'A', {u'a', u'A'}, 0, true},
    {0x1F, 'S', {u's', u'S'}, 0, true},
    {0x20, 'D', {u'd', u'D'}, 0, true},
    {0x21, 'F', {u'f', u'F'}, 0, true},
    {0x22, 'G', {u'g', u'G'}, 0, true},
    {0x23, 'H', {u'h', u'H'}, 0, true},
    {0x24, 'J', {u'j', u'J'}, 0, true},
    {0x25, 'K', {u'k', u'K'}, 0, true},
    {0x26, 'L', {u'l', u'L'}, 0, true},
    {0x27, VK_OEM_3, {u'ö', u'Ö'}, 0, true},
    {0x28, VK_OEM_7, {u'ä', u'Ä'}, 0, true},
    {0x29, VK_OEM_5, {u'^', u'°'}, DEAD_PLAIN, false},
    {0x2B, VK_OEM_2, {u'#', u'\''}, 0, false},
    {0x2C, 'Y', {u'y', u'Y'}, 0, true},
    {0x2D, 'X', {u'x', u'X'}, 0, true},
    {0x2E, 'C', {u'c', u'C'}, 0, true},
    {0x2F, 'V', {u'v', u'V'}, 0, true},
    {0x30, 'B', {u'b', u'B'}, 0, true},
    {0x31, 'N', {u'n', u'N'}, 0, true},
    {0x32, 'M', {u'm', u'M', u'µ'}, 0, true},
    {0x33, VK_OEM_COMMA, {u',', u';'}, 0, false},
    {0x34, VK_OEM_PERIOD, {u'.', u':'}, 0, false},
    {0x35, VK_OEM_MINUS, {u'-', u'_'}, 0, false},
    {0x39, ' ', {u' ', u' '}, 0, false},
    {0x56, VK_OEM_102, {u'<', u'>', u'|'}, 0, false},
};

// ЙЦУКЕН: each position keeps the virtual key US English gives it, so shortcuts stay where they are.
constexpr KeyboardKey RU_KEYS[] = {
    {0x02, '1', {u'1', u'!'}, 0, false},
    {0x03, '2', {u'2', u'"'}, 0, false},
    {0x04, '3', {u'3', u'№'}, 0, false},
    {0x05, '4', {u'4', u';'}, 0, false},
    {0x06, '5', {u'5', u'%'}, 0, false},
    {0x07, '6', {u'6', u':'}, 0, false},
    {0x08, '7', {u'7', u'?'}, 0, false},
    {0x09, '8', {u'8', u'*'}, 0, false},
    {0x0A, '9', {u'9', u'('}, 0, false},
    {0x0B, '0', {u'0', u')'}, 0, false},
    {0x0C, VK_OEM_MINUS, {u'-', u'_'}, 0, false},
    {0x0D, VK_OEM_PLUS, {u'=', u'+'}, 0, false},
    {0x10, 'Q', {u'й', u'Й'}, 0, true},
    {0x11, 'W', {u'ц', u'Ц'}, 0, true},
    {0x12, 'E', {u'у', u'У'}, 0, true},
    {0x13, 'R', {u'к', u'К'}, 0, true},
    {0x14, 'T', {u'е', u'Е'}, 0, true},
    {0x15, 'Y', {u'н', u'Н'}, 0, true},
    {0x16, 'U', {u'г', u'Г'}, 0, true},
    {0x17, 'I', {u'ш', u'Ш'}, 0, true},
    {0x18, 'O', {u'щ', u'Щ'}, 0, true},
    {0x19, 'P', {u'з', u'З'}, 0, true},
    {0x1A, VK_OEM_4, {u'х', u'Х'}, 0, true},
    {0x1B, VK_OEM_6, {u'ъ', u'Ъ'}, 0, true},
    {0x1E, 'A', {u'ф', u'Ф'}, 0, true},
    {0x1F, 'S', {u'ы', u'Ы'}, 0, true},
    {0x20, 'D', {u'в', u'В'}, 0, true},
    {0x21, 'F', {u'а', u'А'}, 0, true},
    {0x22, 'G', {u'п', u'П'}, 0, true},
    {0x23, 'H', {u'р', u'Р'}, 0, true},
    {0x24, 'J', {u'о', u'О'}, 0, true},
    {0x25, 'K', {u'л', u'Л'}, 0, true},
    {0x26, 'L', {u'д', u'Д'}, 0, true},
    {0x27, VK_OEM_1, {u'ж', u'Ж'}, 0, true},
    {0x28, VK_OEM_7, {u'э', u'Э'}, 0, true},
    {0x29, VK_OEM_3, {u'ё', u'Ё'}, 0, true},
    {0x2B, VK_OEM_5, {u'\\', u'/'}, 0, false},
    {0x2C, 'Z', {u'я', u'Я'}, 0, true},
    {0x2D, 'X', {u'ч', u'Ч'}, 0, true},
    {0x2E, 'C', {u'с', u'С'}, 0, true},
    {0x2F, 'V', {u'м', u'М'}, 0, true},
    {0x30, 'B', {u'и', u'И'}, 0, true},
    {0x31, 'N', {u'т', u'Т'}, 0, true},
    {0x32, 'M', {u'ь', u'Ь'}, 0, true},
    {0x33, VK_OEM_COMMA, {u'б', u'Б'}, 0, true},
    {0x34, VK_OEM_PERIOD, {u'ю', u'Ю'}, 0, true},
    {0x35, VK_OEM_2, {u'.', u','}, 0, false},
    {0x39, ' ', {u' ', u' '}, 0, false},
    // The ISO key repeats the backslash key, Shift included.
    {0x56, VK_OEM_102, {u'\\', u'/'}, 0, false},
};

// JIS in direct input: the symbols sit where the Japanese board prints them, with its two extra keys.
constexpr KeyboardKey JA_KEYS[] = {
    {0x02, '1', {u'1', u'!'}, 0, false},
    {0x03, '2', {u'2', u'"'}, 0, false},
    {0x04, '3', {u'3', u'#'}, 0, false},
    {0x05, '4', {u'4', u'$'}, 0, false},
    {0x06, '5', {u'5', u'%'}, 0, false},
    {0x07, '6', {u'6', u'&'}, 0, false},
    {0x08, '7', {u'7', u'\''}, 0, false},
    {0x09, '8', {u'8', u'('}, 0, false},
    {0x0A, '9', {u'9', u')'}, 0, false},
    {0x0B, '0', {u'0'}, 0, false},
    {0x0C, VK_OEM_MINUS, {u'-', u'='}, 0, false},
    {0x0D, VK_OEM_7, {u'^', u'~'}, 0, false},
    {0x10, 'Q', {u'q', u'Q'}, 0, true},
    {0x11, 'W', {u'w', u'W'}, 0, true},
    {0x12, 'E', {u'e', u'E'}, 0, true},
    {0x13, 'R', {u'r', u'R'}, 0, true},
    {0x14, 'T', {u't', u'T'}, 0, true},
    {0x15, 'Y', {u'y', u'Y'}, 0, true},
    {0x16, 'U', {u'u', u'U'}, 0, true},
    {0x17, 'I', {u'i', u'I'}, 0, true},
    {0x18, 'O', {u'o', u'O'}, 0, true},
    {0x19, 'P', {u'p', u'P'}, 0, true},
    {0x1A, VK_OEM_3, {u'@', u'`'}, 0, false},
    {0x1B, VK_OEM_4, {u'[', u'{'}, 0, false},
    {0x1E, 'A', {u'a', u'A'}, 0, true},
    {0x1F, 'S', {u's', u'S'}, 0, true},
    {0x20, 'D', {u'd', u'D'}, 0, true},
    {0x21, 'F', {u'f', u'F'}, 0, true},
    {0x22, 'G', {u'g', u'G'}, 0, true},
    {0x23, 'H', {u'h', u'H'}, 0, true},
    {0x24, 'J', {u'j', u'J'}, 0, true},
    {0x25, 'K', {u'k', u'K'}, 0, true},
    {0x26, 'L', {u'l', u'L'}, 0, true},
    {0x27, VK_OEM_PLUS, {u';', u'+'}, 0, false},
    {0x28, VK_OEM_1, {u':', u'*'}, 0, false},
    // Hankaku/Zenkaku switches the input method's width and types nothing itself.
    {0x29, VK_OEM_AUTO, {}, 0, false},
    {0x2B, VK_OEM_6, {u']', u'}'}, 0, false},
    {0x2C, 'Z', {u'z', u'Z'}, 0, true},
    {0x2D, 'X', {u'x', u'X'}, 0, true},
    {0x2E, 'C', {u'c', u'C'}, 0, true},
    {0x2F, 'V', {u'v', u'V'}, 0, true},
    {0x30, 'B', {u'b', u'B'}, 0, true},
    {0x31, 'N', {u'n', u'N'}, 0, true},
    {0x32, 'M', {u'm', u'M'}, 0, true},
    {0x33, VK_OEM_COMMA, {u',', u'<'}, 0, false},
    {0x34, VK_OEM_PERIOD, {u'.', u'>'}, 0, false},
    {0x35, VK_OEM_2, {u'/', u'?'}, 0, false},
    {0x39, ' ', {u' ', u' '}, 0, false},
    // Ro and yen both type a backslash, which Japanese fonts draw as ¥ on the yen key.
    {0x73, VK_OEM_102, {u'\\', u'_'}, 0, false},
    {0x7D, VK_OEM_5, {u'\\', u'|'}, 0, false},
};

// N is deduced from the array's own type, so each layout's count follows its table as entries are
// added or removed, with no hand-kept number to drift.
template <int N>
constexpr int countOf(const KeyboardKey (&)[N])
{
    return N;
}

// Linear search over the layout's count entries, returning the first whose vk matches; null when
// the layout has no such key, as for VK_OEM_AUTO on any layout but JA. keyboardKeyText and
// keyboardScanOf both go through it.
const KeyboardKey* keyOf(const KeyboardLayout& layout, uint8_t virtualKey)
{
    // i stays below layout.count, which countOf took from the array itself, so the walk never
    // leaves the table.
    for (int i = 0; i < layout.count; ++i) {
        if (layout.keys[i].vk == virtualKey)
            return &layout.keys[i];
    }
    return nullptr;
}

} // namespace

// clang-format off
const KeyboardLayout KEYBOARD_LAYOUTS[] = {
    {"us", 0x04090409, false, US_KEYS, countOf(US_KEYS)},
    {"fr", 0x040C040C, true, FR_KEYS, countOf(FR_KEYS)},
    {"de", 0x04070407, true, DE_KEYS, countOf(DE_KEYS)},
    {"ru", 0x04190419, false, RU_KEYS, countOf(RU_KEYS)},
    {"ja", 0x04110411, false, JA_KEYS, countOf(JA_KEYS)},
};
// clang-format on
const int KEYBOARD_LAYOUT_COUNT = sizeof(KEYBOARD_LAYOUTS) / sizeof(KEYBOARD_LAYOUTS[0]);

// Names compare exactly and case-sensitively, so "fr" finds the French table but "FR" or "fr "
// finds nothing.
const KeyboardLayout* findKeyboardLayout(const char* name)
{
    // strcmp on a null pointer is undefined, so a null name is answered with null before the loop.
    if (!name)
        return nullptr;
    // The table is walked in order and the first layout of that name is returned.
    for (const KeyboardLayout& layout : KEYBOARD_LAYOUTS) {
        if (std::strcmp(layout.name, name) == 0)
            return &layout;
    }
    return nullptr;
}

// All 32 bits must match: an identifier with French's low word but some other high word finds
// nothing, as there is no fallback on the language alone.
const KeyboardLayout* keyboardLayoutById(uint32_t id)
{
    for (const KeyboardLayout& layout : KEYBOARD_LAYOUTS) {
        if (layout.id == id)
            return &layout;
    }
    return nullptr;
}

// Returns by reference with no lookup, so it relies on "us" staying the first entry of
// KEYBOARD_LAYOUTS; usEnglishCharacter asks it for the keys it does not answer itself.
const KeyboardLayout& usEnglishLayout()
{
    return KEYBOARD_LAYOUTS[0];
}

// Finds the key, folds Caps Lock into Shift, turns Shift and AltGr into an index into levels[],
// then writes that one character and reads the matching dead bit. For example FR's '2' key with
// LEVEL_ALTGR: level 2, '~', dead bit 4 set, so it returns 1 with *dead true; with Shift and
// AltGr, levels[3] is 0 and it returns 0.
int keyboardKeyText(const KeyboardLayout& layout, uint8_t virtualKey, unsigned levels, char16_t* out, bool* dead)
{
    // Cleared first so that every early return of 0 leaves *dead false rather than whatever the
    // caller had in it.
    if (dead)
        *dead = false;
    const KeyboardKey* key = keyOf(layout, virtualKey);
    // A key the layout lacks types nothing, and out is left untouched.
    if (!key)
        return 0;
    // AltGr comes from the levels bits alone; the layout's own altGr flag is not consulted, so US
    // asked with LEVEL_ALTGR simply finds an empty level and answers 0.
    bool altGr = (levels & LEVEL_ALTGR) != 0;
    // Caps Lock only ever stands in for Shift on the first two levels; with AltGr the layouts ignore it.
    bool capsShift = (levels & LEVEL_CAPS_LOCK) && key->capsLock && !altGr;
    // Caps Lock flips Shift rather than adding to it: US 'A' with Shift and Caps Lock gives level
    // 0, 'a', and FR '1' with Caps Lock alone gives level 1, '1'.
    bool shift = ((levels & LEVEL_SHIFT) != 0) != capsShift;
    // 0 alone, 1 Shift, 2 AltGr, 3 both: the same order as levels[] and as the DEAD_* bits.
    int level = (shift ? 1 : 0) + (altGr ? 2 : 0);
    char16_t character = key->levels[level];
    // An unset level (0) and any control character answer nothing: JA's '0' with Shift has no
    // second level and returns 0, and JA's Hankaku/Zenkaku entry has no levels at all, so it never
    // types.
    if (character < 0x20)
        return 0;
    // Only one unit is ever written, though the caller gives room for two: every character in
    // these tables is a single UTF-16 unit.
    out[0] = character;
    // Bit `level` of the key's dead mask: DE's VK_OEM_5 is dead alone (^) but not with Shift (°),
    // since its mask is DEAD_PLAIN only.
    if (dead)
        *dead = (key->dead >> level) & 1;
    return 1;
}

// The reverse of keyOf, matched by scan code with the first entry winning; 0 means not found, as
// no entry's vk is 0. Scan 0x10 gives 'Q' on US but 'A' on FR.
uint8_t keyboardVirtualKeyAt(const KeyboardLayout& layout, uint16_t scan)
{
    for (int i = 0; i < layout.count; ++i) {
        if (layout.keys[i].scan == scan)
            return layout.keys[i].vk;
    }
    return 0;
}

// Goes through keyOf, so the first entry with that virtual key gives the position; 0 cannot be
// mistaken for a real one, as no entry here has scan 0.
uint16_t keyboardScanOf(const KeyboardLayout& layout, uint8_t virtualKey)
{
    const KeyboardKey* key = keyOf(layout, virtualKey);
    return key ? key->scan : 0;
}

// Character facts for keys that type a Unicode character: assignment, upper-case form, UTF-16 and "U+" codes.
#pragma once

// A code point Unicode has assigned (including private use), never a surrogate or beyond U+10FFFF.
bool isAssignedCharacter(char32_t c);

// Its upper-case form when that is a single other character, otherwise c itself (ß stays ß).
char32_t upperCaseCharacter(char32_t c);

// Writes c as one unit, or a surrogate pair above U+FFFF, into `out` (room for 2) and returns the
// count; returns 0 and writes nothing for a surrogate or a value above U+10FFFF.
int encodeUtf16(char32_t c, char16_t* out);

// True for exactly "U+" and 4 to 6 hex digits of either case, with `c` set to their value. The value
// may still be a surrogate or beyond U+10FFFF; isAssignedCharacter tells those apart.
bool parseCharacterCode(const char16_t* text, char32_t* c);

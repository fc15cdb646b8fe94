// Character facts: assignment, single-character upper case, UTF-16 encoding and "U+" character codes.
#include <gtest/gtest.h>

#include <string>

#include "layout/characters.h"

namespace {

// Checks the character helpers as pure functions over tables of cases, each failure printed with
// its character in hex: isAssignedCharacter, upperCaseCharacter, encodeUtf16 with a guard against
// writing past the count it returns, and parseCharacterCode, which must accept only "U+" followed
// by four to six hex digits in either case.
TEST(Characters, KnowAssignmentAndUpperCase)
{
    const struct {
        char32_t c;
        bool assigned;
    } assigned[] = {{0x41, true},   {0xE9, true},    {0x20AC, true},  {0x1F600, true},
                    {0x378, false}, {0xFFFF, false}, {0xD800, false}, {0x110000, false}};
    for (const auto& row : assigned)
        EXPECT_EQ(isAssignedCharacter(row.c), row.assigned) << std::hex << uint32_t(row.c);
    // Letters with no single-character upper case, such as ß, stay as they are; the table also
    // covers final sigma, Cyrillic and a letter beyond the Basic Multilingual Plane.
    const struct {
        char32_t c, upper;
    } upper[] = {{U'a', U'A'}, {U'é', U'É'},       {U'ß', U'ß'},      {U'ÿ', U'Ÿ'}, {U'ā', U'Ā'},
                 {U'я', U'Я'}, {U'ё', U'Ё'},       {U'ω', U'Ω'},      {U'ς', U'Σ'}, {U'A', U'A'},
                 {U'1', U'1'}, {0x1F600, 0x1F600}, {0x10428, 0x10400}};
    for (const auto& row : upper)
        EXPECT_EQ(uint32_t(upperCaseCharacter(row.c)), uint32_t(row.upper)) << std::hex << uint32_t(row.c);
}

TEST(Characters, EncodeUtf16)
{
    const struct {
        char32_t c;
        std::u16string units;
    } rows[] = {{0x20AC, u"\u20AC"}, {0x1F600, u"\xD83D\xDE00"}, {0xD800, u""}, {0x110000, u""}};
    for (const auto& row : rows) {
        // Every slot starts as '?'. At most two units are written, so out[count] must still be '?'
        // afterwards: out[2] for a surrogate pair, out[0] when nothing is encoded.
        char16_t out[3] = {u'?', u'?', u'?'};
        const int count = encodeUtf16(row.c, out);
        EXPECT_EQ(std::u16string(out, count), row.units) << std::hex << uint32_t(row.c);
        EXPECT_EQ(out[count], u'?') << "nothing written past the count";
    }
}

TEST(Characters, ParseExactlyUPlusFourToSixHexDigits)
{
    const struct {
        const char16_t* text;
        bool ok;
        char32_t c;
    } rows[] = {{u"U+00E9", true, 0xE9},  {u"U+1F600", true, 0x1F600}, {u"U+10FFFF", true, 0x10FFFF},
                {u"U+00e9", true, 0xE9},  {u"U+e9", false, 0},         {u"u+00E9", false, 0},
                {u"U+0000E9F", false, 0}, {u"U+00G9", false, 0},       {u"U+", false, 0},
                {u"U+00E9 ", false, 0}};
    for (const auto& row : rows) {
        // c starts at 0, and rejected texts expect 0, so a failed parse must leave the output at
        // 0.
        char32_t c = 0;
        EXPECT_EQ(parseCharacterCode(row.text, &c), row.ok) << testing::PrintToString(std::u16string(row.text));
        EXPECT_EQ(uint32_t(c), uint32_t(row.c));
    }
}

} // namespace

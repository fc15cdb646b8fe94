// Legends from the keyboard layout and what keys send under Keys=position, character keys and AltGr,
// over the fake's layouts; the expected characters are written from each layout's published chart.
#include <gtest/gtest.h>

#include "fake/fake_platform.h"
#include "input/legends.h"
#include "input_fixture.h"
#include "layout/options.h"
#include "layout/u16text.h"
#include "layout/vkeynames.h"

namespace {

// One row of a chart table: the layout to load, the Keys mode, modifiers to latch, Caps Lock, the
// code that picks the built-in key, the expected legend triple, and what TearDown should find
// still down.
struct LegendCase {
    std::string name;
    const char* layout;
    KeyCodes keys;
    std::string script; // modifiers latched first
    bool capsLock;
    uint8_t vk;          // the built-in key whose first code this is
    std::string legends; // label|shiftLabel|altGrLabel, a dead key's marked with "*"
    std::vector<std::string> held;
};

class LayoutLegends : public InputFixture, public testing::WithParamInterface<LegendCase> {};

// Converts a label to UTF-8 and marks it with "*" when its dead bit is set, so a dead tilde on
// AltGr reads "~*". An empty label stays empty, so "A||" means the key has no Shift or AltGr
// legend.
std::string legend(const char16_t* text, bool dead)
{
    return utf16ToUtf8(text) + (dead ? "*" : "");
}

// Options, layout and Caps Lock are all set before refreshLayoutLegends, which reads them. The
// script runs after the refresh, yet UsShiftLevel expects "!||", so the labels checked are the
// ones shown once the script's modifiers are latched.
TEST_P(LayoutLegends, ShowWhatTheKeyTypes)
{
    const LegendCase& c = GetParam();
    keymapOptions.legends = LegendSource::Layout;
    keymapOptions.keys = c.keys;
    ASSERT_TRUE(fake::setKeyboardLayout(c.layout));
    fake::setCapsLock(c.capsLock);
    refreshLayoutLegends(fake::window());
    run(c.script);
    // A latched modifier is still down when the test ends, so TearDown is told about it; French
    // AltGr leaves both LCONTROL and RMENU held.
    held = c.held;
    const KeyRecord* key = nullptr;
    // Takes the first key with that code. The loop stops as soon as `key` is set, and a mismatch
    // leaves it null so the search goes on.
    for (int i = 0; i < keyTable->count && !key; ++i)
        key = keyTable->keys[i].vk == c.vk ? &keyTable->keys[i] : nullptr;
    ASSERT_NE(key, nullptr);
    // Each part's dead flag comes from its own bit of deadLegends, and the three parts are joined
    // in the label|shift|altGr order of the expected strings.
    EXPECT_EQ(legend(key->label, key->deadLegends & LEGEND_LABEL) + "|" +
                  legend(key->shiftLabel, key->deadLegends & LEGEND_SHIFT) + "|" +
                  legend(key->altGrLabel, key->deadLegends & LEGEND_ALTGR),
              c.legends);
}

constexpr KeyCodes CODE = KeyCodes::Code;
constexpr KeyCodes PLACE = KeyCodes::Position;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Charts, LayoutLegends, testing::Values(
    LegendCase{"UsSemicolon", "us", CODE, "", false, 0xBA, ";|:|", {}},
    LegendCase{"UsLetter", "us", CODE, "", false, 0x41, "A||", {}},
    LegendCase{"UsShiftLevel", "us", CODE, "tap Shift @0", false, 0x31, "!||", {"LSHIFT"}},
    LegendCase{"UsCapsLockLeavesDigits", "us", CODE, "", true, 0x31, "1|!|", {}},
    LegendCase{"UsRightAltIsNoAltGr", "us", CODE, "tap #56 @0", false, 0x32, "2|@|", {"RMENU"}},
    LegendCase{"UsEnterKeepsItsText", "us", CODE, "", false, 0x0D, "Enter||", {}},
    LegendCase{"FrDigitRow", "fr", CODE, "", false, 0x31, "&|1|", {}},
    LegendCase{"FrDeadTildeOnAltGr", "fr", CODE, "", false, 0x32, "é|2|~*", {}},
    LegendCase{"FrDeadCircumflex", "fr", CODE, "", false, 0xDD, "^*|¨*|", {}},
    LegendCase{"FrEuro", "fr", CODE, "", false, 0x45, "E||€", {}},
    LegendCase{"FrAltGrLevel", "fr", CODE, "tap #56 @0", false, 0x30, "@||", {"LCONTROL", "RMENU"}},
    LegendCase{"FrCapsLockGivesDigits", "fr", CODE, "", true, 0x33, "3|\"|#", {}},
    LegendCase{"FrByPlaceQ", "fr", PLACE, "", false, 0x51, "A||", {}},
    LegendCase{"FrByPlaceSemicolon", "fr", PLACE, "", false, 0xBA, "M||", {}},
    LegendCase{"FrByPlaceM", "fr", PLACE, "", false, 0x4D, ",|?|", {}},
    LegendCase{"DeSharpS", "de", CODE, "", false, 0xDB, "ß|?|\\", {}},
    LegendCase{"DeDeadAcute", "de", CODE, "", false, 0xDD, "´*|`*|", {}},
    LegendCase{"DeAtOnQ", "de", CODE, "", false, 0x51, "Q||@", {}},
    LegendCase{"DeByPlaceY", "de", PLACE, "", false, 0x59, "Z||", {}},
    LegendCase{"DeByPlaceBracket", "de", PLACE, "", false, 0xDB, "Ü||", {}},
    LegendCase{"DeShiftedAltGr", "de", CODE, "tap Shift @0", false, 0x37, "/||", {"LSHIFT"}},
    LegendCase{"RuLetter", "ru", CODE, "", false, 0x51, "Й||", {}},
    LegendCase{"RuYo", "ru", CODE, "", false, 0xC0, "Ё||", {}},
    LegendCase{"RuNumero", "ru", CODE, "", false, 0x33, "3|№|", {}},
    LegendCase{"RuSlashKey", "ru", CODE, "", false, 0xBF, ".|,|", {}},
    LegendCase{"JaColon", "ja", CODE, "", false, 0xBA, ":|*|", {}},
    LegendCase{"JaQuote", "ja", CODE, "", false, 0x32, "2|\"|", {}},
    LegendCase{"JaAt", "ja", CODE, "", false, 0xC0, "@|`|", {}},
    LegendCase{"JaByPlaceEquals", "ja", PLACE, "", false, 0xBB, "^|~|", {}}),
    CaseName());
// clang-format on

TEST_F(LayoutLegends, KeymapLegendsComeBackWhereTheLayoutTypesNothing)
{
    // Position mode is what lets key 55 show the French layout's character. The Japanese case then
    // checks that the keymap's own legend comes back.
    keymapOptions.legends = LegendSource::Layout;
    keymapOptions.keys = KeyCodes::Position;
    ASSERT_TRUE(fake::setKeyboardLayout("fr"));
    refreshLayoutLegends(fake::window());
    // The French legend is copied out first, because the second refresh replaces the label of this
    // same key.
    const std::string fr = utf16ToUtf8(keyTable->keys[55].label);
    ASSERT_TRUE(fake::setKeyboardLayout("ja"));
    refreshLayoutLegends(fake::window());
    // The key left of 1 types ² in French and nothing in Japanese, where it switches the input mode.
    EXPECT_EQ(fr + "|" + utf16ToUtf8(keyTable->keys[55].label), "²|`");
}

// One typing case: a layout, a Keys mode, an optional custom table, a script, and the expected key
// and character events.
struct SendCase {
    std::string name;
    const char* layout;
    KeyCodes keys;
    std::vector<KeyRecord> table; // empty: the built-in layout
    std::string script;
    std::string events; // each "NAME/scan" or a typed unit
};

class Sends : public InputFixture, public testing::WithParamInterface<SendCase> {};

// The indices into the fake's key events and calls are taken before the script runs, so only
// events from this case are checked. "char" calls are kept as they are. Each "down"/"up" call
// takes the next recorded key event in order, so char calls never move `key`.
TEST_P(Sends, WhatTheApplicationTypes)
{
    const SendCase& c = GetParam();
    keymapOptions.keys = c.keys;
    ASSERT_TRUE(fake::setKeyboardLayout(c.layout));
    // A custom table needs a dock so its keys get placed as window creation would place them. The
    // built-in layout is already docked by SetUp.
    if (!c.table.empty()) {
        useKeys(c.table);
        dock(PANEL_LAYOUT_DEFAULTS);
    }
    const size_t keysBefore = fake::keyEvents().size();
    const size_t from = fake::calls().size();
    run(c.script);
    std::string events;
    size_t key = keysBefore;
    for (size_t i = from; i < fake::calls().size(); ++i) {
        const std::string& call = fake::calls()[i];
        if (call.rfind("char", 0) == 0) {
            events += (events.empty() ? "" : ", ") + call;
        } else if (call.rfind("down ", 0) == 0 || call.rfind("up ", 0) == 0) {
            char scan[8];
            // Two uppercase hex digits, so scan code 0x0C prints as "/0C". The scan code is
            // appended only in Position mode, where it shows which physical key was sent.
            std::snprintf(scan, sizeof scan, "/%02X", fake::keyEvents()[key++].scanCode);
            events += (events.empty() ? "" : ", ") + call + (keymapOptions.keys == KeyCodes::Position ? scan : "");
        }
    }
    EXPECT_EQ(events, c.events);
}

// A key sending VK_CHARACTER types `character`, or `fnCharacter` while the Fn layer is on. For
// example, é under a latched Fn gives "char U+20AC".
KeyRecord characterKey(int16_t x, const char16_t* label, char32_t character, char32_t fnCharacter)
{
    KeyRecord key = makeKey(KeyKind::Normal, x, 300, label, VK_CHARACTER);
    key.character = character;
    key.fnCharacter = fnCharacter;
    return key;
}

// The second key has an empty label, so scripts reach it as "#1". Its U+1F600 goes out as the
// surrogate pair U+D83D U+DE00, one char call per unit. The latching keys let the cases show which
// modifiers character keys drop.
const std::vector<KeyRecord> characters = {characterKey(100, u"é", U'é', U'€'),
                                           characterKey(180, u"", U'\U0001F600', U'\U0001F600'),
                                           makeKey(KeyKind::Latching, 260, 300, u"Shift", 0xA0),
                                           makeKey(KeyKind::Latching, 340, 300, u"Ctrl", 0xA2),
                                           makeKey(KeyKind::Latching, 420, 300, u"Alt", 0xA4),
                                           makeKey(KeyKind::Latching, 500, 300, u"AltGr", 0xA5),
                                           makeKey(KeyKind::Latching, 580, 300, u"Fn", VK_FN),
                                           makeKey(KeyKind::Normal, 660, 300, u"E", 0x45)};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, Sends, testing::Values(
    SendCase{"ByPlaceUs", "us", PLACE, {}, "tap Q @0", "down Q/10, up Q/10"},
    SendCase{"ByPlaceFrenchA", "fr", PLACE, {}, "tap Q @0, tap W @600, tap M @1200",
             "down A/10, up A/10, down Z/11, up Z/11, down OEM_COMMA/32, up OEM_COMMA/32"},
    SendCase{"ByPlaceGermanZ", "de", PLACE, {}, "tap Y @0, tap - @600", "down Z/15, up Z/15, down OEM_4/0C, up OEM_4/0C"},
    SendCase{"ByPlaceRussianSameKeys", "ru", PLACE, {}, "tap Q @0", "down Q/10, up Q/10"},
    SendCase{"ByPlaceJapaneseSemicolon", "ja", PLACE, {}, "tap #36 @0", "down OEM_PLUS/27, up OEM_PLUS/27"},
    SendCase{"ByPlaceOutsideTheLettersAsItIs", "fr", PLACE, {}, "tap Enter @0", "down RETURN/00, up RETURN/00"},
    SendCase{"ByPlaceLayoutSwitchedWhileHeldGoesUpAsItWentDown", "fr", PLACE, {}, "press Q @0, release @100",
             "down A/10, up A/10"},
    SendCase{"Character", "us", CODE, characters, "tap é @0", "char U+00E9, char up U+00E9"},
    SendCase{"CharacterUpperCaseWithShift", "us", CODE, characters, "tap Shift @0, tap é @600",
             "down LSHIFT, char U+00C9, char up U+00C9, up LSHIFT"},
    SendCase{"CharacterOfTheFnLayer", "us", CODE, characters, "tap Fn @0, tap é @600", "char U+20AC, char up U+20AC"},
    SendCase{"CharacterBeyondTheBasicPlane", "us", CODE, characters, "tap #1 @0",
             "char U+D83D, char U+DE00, char up U+D83D, char up U+DE00"},
    SendCase{"CharacterTakesNoCtrl", "us", CODE, characters, "tap Ctrl @0, tap é @600",
             "down LCONTROL, up LCONTROL, char U+00E9, char up U+00E9"},
    SendCase{"CharacterTakesNoAltAndOpensNoMenu", "us", CODE, characters, "tap Alt @0, tap é @600",
             "down LMENU, down LCONTROL, up LCONTROL, up LMENU, char U+00E9, char up U+00E9"},
    SendCase{"CharacterRepeatsWhileHeld", "us", CODE, characters, "press é @0, release @520",
             "char U+00E9, char U+00E9, char up U+00E9"},
    SendCase{"AltGrLeavesNothingOfTheSystemsHeld", "fr", CODE, characters, "tap AltGr @0, tap E @600",
             "down RMENU, down E, up E, up RMENU"}),
    CaseName());
// clang-format on

// The user switches to a layout without AltGr while AltGr is latched: the system no longer lets go of
// the left Ctrl it added, so the keyboard does.
TEST_F(Sends, AltGrAcrossASwitchOfLayout)
{
    // The custom table is docked so AltGr and E sit where the script expects them. German is
    // loaded before the latch, because the extra Ctrl comes from the layout in force when AltGr
    // goes down.
    useKeys(characters);
    dock(PANEL_LAYOUT_DEFAULTS);
    ASSERT_TRUE(fake::setKeyboardLayout("de"));
    const size_t from = fake::calls().size();
    run("tap AltGr @0");
    // AltGr is still latched at this switch, so the Ctrl added under German is still down.
    ASSERT_TRUE(fake::setKeyboardLayout("us"));
    run("tap AltGr @600");
    // Only down and up calls are compared. The final "up LCONTROL" comes after AltGr's own
    // release, once the second tap unlatches it.
    EXPECT_EQ(calls(from, {"down", "up"}), "down RMENU, up RMENU, up LCONTROL");
}

} // namespace

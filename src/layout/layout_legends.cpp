// Legends from the keyboard layout: the characters of each key at the level in effect, over the keymap's own.
#include "layout/layout_legends.h"

#include <cstdlib>
#include <cstring>

#include "keyboards/keyboard_tables.h"
#include "layout/characters.h"
#include "layout/keytable.h"
#include "layout/options.h"
#include "layout/vkeynames.h"

namespace {

// The keymap's own legends of a key, kept from before its first legend from the layout, so that a
// key that types nothing in the next layout shows them again.
struct KeptLegends {
    bool written;
    char16_t label[LABEL_UNITS];
    char16_t shiftLabel[LABEL_UNITS];
};

struct Legend {
    char16_t text[3];
    bool dead;
};

// What one key types at each level, each asked of the layout once: the system's answers are what a
// writing costs (tens of microseconds each under Wine).
struct KeyLevels {
    uint8_t virtualKey; // the layout's key the key's code stands for; 0 for none
    uint8_t asked;      // bit n: level n is known
    Legend at[8];
};

// The answers of one layout for every key of the table, which never changes its keys: kept for the
// last few layouts, so that a change of level, or a switch back to a language used before, asks
// nothing anew.
struct LayoutAnswers {
    bool used;
    const KeyboardLayout* table;
    uint32_t layout;
    bool altGrKnown;
    bool altGr;
    uint32_t lastUse;
    KeyLevels keys[MAX_KEYS];
};

constexpr int KEPT_LAYOUTS = 4;

// From the heap, at the first writing: a run that keeps the keymap's legends never needs them.
struct LegendsMemory {
    KeptLegends kept[MAX_KEYS];
    LayoutAnswers layouts[KEPT_LAYOUTS];
    uint32_t uses;
};

LegendsMemory* memory = nullptr;

// Whether a code stands for a key of a keyboard layout: the keyboard's own codes and characters do not.
bool asksLayout(uint8_t code)
{
    return code != 0 && code != VK_FN && code != VK_EXIT && code != VK_CHARACTER && !isWordKey(code);
}

// The answers of the source's layout, the least recently used ones given up for a new layout.
LayoutAnswers& answersOf(const LayoutSource& source)
{
    LayoutAnswers* oldest = &memory->layouts[0];
    for (LayoutAnswers& answers : memory->layouts) {
        if (answers.used && answers.table == source.table && answers.layout == source.layout) {
            answers.lastUse = ++memory->uses;
            return answers;
        }
        if (!answers.used || (oldest->used && answers.lastUse < oldest->lastUse))
            oldest = &answers;
    }
    *oldest = {};
    oldest->used = true;
    oldest->table = source.table;
    oldest->layout = source.layout;
    oldest->lastUse = ++memory->uses;
    for (int i = 0; i < keyTable->count && i < MAX_KEYS; ++i) {
        const uint8_t code = keyTable->keys[i].vk;
        oldest->keys[i].virtualKey = asksLayout(code) ? layoutVirtualKey(code, source) : 0;
    }
    return *oldest;
}

Legend legendAt(const LayoutSource& source, uint8_t virtualKey, unsigned levels)
{
    Legend legend = {};
    const int units = source.table ? keyboardKeyText(*source.table, virtualKey, levels, legend.text, &legend.dead)
                                   : source.keyText(source.layout, virtualKey, levels, legend.text, &legend.dead);
    legend.text[units > 0 && units <= 2 ? units : 0] = 0;
    // A space types, but a legend of a space shows nothing: the key keeps its own.
    if (legend.text[0] == u' ' && legend.text[1] == 0)
        legend.text[0] = 0;
    if (legend.text[0] == 0)
        legend.dead = false;
    return legend;
}

bool isEmpty(const Legend& legend)
{
    return legend.text[0] == 0;
}

// One unit of the basic plane, else none: letters with cases are all there.
char32_t single(const Legend& legend)
{
    return legend.text[0] != 0 && legend.text[1] == 0 ? legend.text[0] : 0;
}

// Two legends that differ only in case, as "a" and "A", or "A" and "a" under Caps Lock.
bool sameLetter(const Legend& a, const Legend& b)
{
    const char32_t first = single(a);
    const char32_t second = single(b);
    return first != 0 && second != 0 && !a.dead && !b.dead && upperCaseCharacter(first) == upperCaseCharacter(second);
}

Legend upperCase(Legend legend)
{
    const char32_t unit = single(legend);
    if (unit != 0 && !legend.dead) {
        const char32_t upper = upperCaseCharacter(unit);
        if (upper <= 0xFFFF && (upper < 0xD800 || upper > 0xDFFF))
            legend.text[0] = static_cast<char16_t>(upper);
    }
    return legend;
}

void writeField(char16_t* field, const char16_t* text)
{
    std::memset(field, 0, sizeof(char16_t) * LABEL_UNITS);
    for (int i = 0; i < 2 && text[i] != 0; ++i)
        field[i] = text[i];
}

Legend levelOf(const LayoutSource& source, KeyLevels& key, unsigned levels)
{
    if (!(key.asked & (1u << levels))) {
        key.at[levels] = legendAt(source, key.virtualKey, levels);
        key.asked = static_cast<uint8_t>(key.asked | (1u << levels));
    }
    return key.at[levels];
}

bool layoutHasAltGr(const LayoutSource& source, LayoutAnswers& answers, int count)
{
    if (!answers.altGrKnown) {
        answers.altGrKnown = true;
        for (int i = 0; i < count && !answers.altGr; ++i)
            answers.altGr = answers.keys[i].virtualKey != 0 && !isEmpty(levelOf(source, answers.keys[i], LEVEL_ALTGR));
    }
    return answers.altGr;
}

// The legends of one key at `levels` from the layout; false for a key that types no character there.
bool legendsOfKey(const LayoutSource& source, KeyLevels& levelsOfKey, unsigned levels, bool altGr, KeyRecord& key)
{
    if (isEmpty(levelOf(source, levelsOfKey, 0)) && isEmpty(levelOf(source, levelsOfKey, LEVEL_SHIFT)))
        return false;
    const Legend typed = levelOf(source, levelsOfKey, levels);
    Legend main = typed;
    Legend shifted = (levels & LEVEL_SHIFT) ? Legend{} : levelOf(source, levelsOfKey, levels | LEVEL_SHIFT);
    // A letter whose other case is what Shift types shows that case alone; "é" with Shift typing "2"
    // is no such letter, and stays as it types.
    if (sameLetter(typed, shifted)) {
        main = upperCase(typed);
        shifted = {};
    }
    const Legend third =
        altGr && !(levels & LEVEL_ALTGR) ? levelOf(source, levelsOfKey, levels | LEVEL_ALTGR) : Legend{};
    writeField(key.label, main.text);
    writeField(key.shiftLabel, shifted.text);
    writeField(key.altGrLabel, third.text);
    key.deadLegends = static_cast<uint8_t>((main.dead ? LEGEND_LABEL : 0) | (shifted.dead ? LEGEND_SHIFT : 0) |
                                           (third.dead ? LEGEND_ALTGR : 0));
    return true;
}

bool sameLook(const KeyRecord& a, const KeyRecord& b)
{
    return std::memcmp(a.label, b.label, sizeof a.label) == 0 &&
           std::memcmp(a.shiftLabel, b.shiftLabel, sizeof a.shiftLabel) == 0 &&
           std::memcmp(a.altGrLabel, b.altGrLabel, sizeof a.altGrLabel) == 0 && a.deadLegends == b.deadLegends;
}

} // namespace

uint16_t positionOfCode(uint8_t code)
{
    return keymapOptions.keys == KeyCodes::Position ? keyboardScanOf(usEnglishLayout(), code) : 0;
}

uint8_t layoutVirtualKey(uint8_t code, const LayoutSource& source)
{
    const uint16_t place = positionOfCode(code);
    if (place == 0)
        return code;
    return source.table ? keyboardVirtualKeyAt(*source.table, place) : source.virtualKeyAt(source.layout, place);
}

bool writeLayoutLegends(const LayoutSource& source, unsigned levels, bool* changed)
{
    if (!keyTable)
        return false;
    if (!memory && !(memory = static_cast<LegendsMemory*>(std::calloc(1, sizeof(LegendsMemory)))))
        return false;
    const int count = keyTable->count < MAX_KEYS ? keyTable->count : MAX_KEYS;
    LayoutAnswers& answers = answersOf(source);
    KeyLevels* keys = answers.keys;
    const bool altGr = layoutHasAltGr(source, answers, count);
    if (!altGr)
        levels &= ~LEVEL_ALTGR;
    for (int i = 0; i < count; ++i) {
        KeyRecord& key = keyTable->keys[i];
        KeptLegends& own = memory->kept[i];
        const KeyRecord before = key;
        if (!own.written) {
            std::memcpy(own.label, key.label, sizeof own.label);
            std::memcpy(own.shiftLabel, key.shiftLabel, sizeof own.shiftLabel);
        }
        if (keys[i].virtualKey != 0 && legendsOfKey(source, keys[i], levels, altGr, key)) {
            own.written = true;
        } else if (own.written) {
            std::memcpy(key.label, own.label, sizeof key.label);
            std::memcpy(key.shiftLabel, own.shiftLabel, sizeof key.shiftLabel);
            std::memset(key.altGrLabel, 0, sizeof key.altGrLabel);
            key.deadLegends = 0;
            own.written = false;
        }
        if (changed)
            changed[i] = !sameLook(before, key);
    }
    return true;
}

void resetLayoutLegends()
{
    std::free(memory);
    memory = nullptr;
}

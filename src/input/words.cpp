// Word keys over the prediction core: their legends, the keys the panel types told to it, words taken.
#include "input/words.h"

#include "input/input.h"
#include "layout/characters.h"
#include "layout/keytable.h"
#include "layout/vkeynames.h"
#include "predict/predict.h"

namespace {

constexpr uint8_t VK_BACK = 0x08;
constexpr char16_t SPACE = u' ';

// A key the panel typed, noted as it went down and told to the prediction core later: asking the
// system for its character right after its key event would slow the event's way to the application.
struct TypedKey {
    uint8_t code;
    bool shift;
    bool shortcut;      // typed with Ctrl, Alt or the Windows key down
    char32_t character; // what a character key (VK_CHARACTER) typed
};

constexpr int TYPED_QUEUE = 16;

struct WordsState {
    TypedKey queue[TYPED_QUEUE];
    int queued;
    bool overflowed; // more keys than the queue holds: what they typed is not known
    // The last word taken: how many units it typed after the prefix, its space included; 0 once
    // another key was typed.
    int takenUnits;
    bool privateText;
    // The suggestions the word keys show, whole (a legend shows as much as fits).
    char16_t shown[MAX_SUGGESTIONS][MAX_WORD_UNITS + 1];
    // Whether the table has a word key, found once: it is asked at every press, before its key event.
    bool wordKeysKnown;
    bool wordKeys;
};

WordsState words = {};

// What the panel holds down in the system now, by kind of modifier.
struct Modifiers {
    bool shift;
    bool command; // Ctrl, Alt or the Windows key
};

Modifiers currentModifiers()
{
    const unsigned held = heldModifiers();
    return {(held & MODIFIER_SHIFT) != 0, (held & (MODIFIER_CONTROL | MODIFIER_ALT | MODIFIER_WINDOWS)) != 0};
}

// What the key that repeats typed, when it is a character key.
char32_t repeatedCharacter()
{
    return keyRepeat.keyIndex >= 0 && keyRepeat.keyIndex < MAX_KEYS ? heldCodes[keyRepeat.keyIndex].character : 0;
}

// Keys that move the caret or end a line: after them the text at the caret is not what was typed.
bool movesCaret(uint8_t code)
{
    return (code >= 0x21 && code <= 0x28) || code == 0x09 || code == 0x0D || code == 0x1B || code == 0x2E;
}

void forgetAll()
{
    words.queued = 0;
    words.overflowed = false;
    words.takenUnits = 0;
    forgetText();
}

// The queued keys, told to the prediction core in the order they went down.
void settleTypedKeys()
{
    if (words.overflowed) {
        forgetAll();
        return;
    }
    for (int i = 0; i < words.queued; ++i) {
        const TypedKey& key = words.queue[i];
        if (key.shortcut || movesCaret(key.code)) {
            forgetText();
        } else if (key.code == VK_BACK) {
            noteBackspace();
        } else if (key.code == VK_CHARACTER) {
            char16_t units[2];
            for (int unit = 0, count = encodeUtf16(key.character, units); unit < count; ++unit)
                noteTyped(units[unit]);
        } else if (const char16_t character = platformKeyCharacter(key.code, key.shift); character != 0) {
            noteTyped(character);
        }
    }
    words.queued = 0;
}

void queueTypedKey(uint8_t code, const Modifiers& held, char32_t character)
{
    if (words.queued == TYPED_QUEUE) {
        words.overflowed = true;
        return;
    }
    words.queue[words.queued++] = {code, held.shift, held.command, character};
}

void typeBackspace()
{
    sendKeyEvent(VK_BACK, false);
    sendKeyEvent(VK_BACK, true);
}

void typeUnit(char16_t unit)
{
    platformSendCharacter(unit, false);
    platformSendCharacter(unit, true);
    noteTyped(unit);
}

bool closesAfterWord(char16_t character)
{
    for (char16_t mark : u".,;:!?)") {
        if (mark != 0 && character == mark)
            return true;
    }
    return false;
}

// The slot of the suggestion a key shows: its first-layer code's, else its Fn layer's; -1 for none.
int shownSlot(const KeyRecord& key)
{
    if (isWordKey(key.vk))
        return key.vk - VK_WORD1;
    if (isWordKey(key.fnVk))
        return key.fnVk - VK_WORD1;
    return -1;
}

// A legend holds LABEL_UNITS - 1 units; a cut never splits a surrogate pair.
void setLegend(PlatformWindow* window, KeyRecord& key, const char16_t* word)
{
    char16_t legend[LABEL_UNITS] = {};
    int units = 0;
    while (units < LABEL_UNITS - 1 && word[units] != 0)
        ++units;
    if (units == LABEL_UNITS - 1 && word[units] != 0 && word[units - 1] >= 0xD800 && word[units - 1] <= 0xDBFF)
        --units;
    for (int i = 0; i < units; ++i)
        legend[i] = word[i];
    bool same = true;
    for (int i = 0; i < LABEL_UNITS; ++i)
        same = same && key.label[i] == legend[i];
    if (same)
        return;
    for (int i = 0; i < LABEL_UNITS; ++i)
        key.label[i] = legend[i];
    platformInvalidateRect(window, key.bounds);
}

} // namespace

bool hasWordKeys()
{
    if (!keyTable)
        return false;
    if (!words.wordKeysKnown) {
        words.wordKeysKnown = true;
        for (int i = 0; i < keyTable->count && !words.wordKeys; ++i)
            words.wordKeys = shownSlot(keyTable->keys[i]) >= 0;
    }
    return words.wordKeys;
}

void prepareTypedKey(uint8_t code, char32_t character)
{
    const Modifiers held = currentModifiers();
    const int taken = words.takenUnits;
    words.takenUnits = 0;
    if (taken > 0 && !held.command) {
        if (code == VK_BACK) {
            // The key's own Backspace goes out after these, and takes the last unit back.
            settleTypedKeys();
            for (int i = 1; i < taken; ++i)
                typeBackspace();
            for (int i = 0; i < taken; ++i)
                noteBackspace();
            return;
        }
        if (closesAfterWord(platformKeyCharacter(code, held.shift))) {
            settleTypedKeys();
            typeBackspace();
            noteBackspace();
        }
    }
    queueTypedKey(code, held, character);
}

void noteRepeatedKey(PlatformWindow* window, uint8_t code)
{
    words.takenUnits = 0;
    queueTypedKey(code, currentModifiers(), code == VK_CHARACTER ? repeatedCharacter() : 0);
    refreshWordKeys(window);
}

bool takeWord(PlatformWindow* window, int slot)
{
    if (slot < 0 || slot >= MAX_SUGGESTIONS || words.shown[slot][0] == 0)
        return false;
    // The key types the word it shows, and only while that is still the suggestion: a key typed a
    // moment ago whose suggestions are not shown yet changes the legend instead, under the finger.
    char16_t seen[MAX_WORD_UNITS + 1];
    for (int i = 0; i <= MAX_WORD_UNITS; ++i)
        seen[i] = words.shown[slot][i];
    refreshWordKeys(window);
    for (int i = 0; i <= MAX_WORD_UNITS && (seen[i] != 0 || words.shown[slot][i] != 0); ++i) {
        if (seen[i] != words.shown[slot][i])
            return false;
    }
    if (words.shown[slot][0] == 0)
        return false;
    char16_t prefix[MAX_WORD_UNITS + 1];
    const int typed = typedPrefix(prefix, MAX_WORD_UNITS + 1);
    const char16_t* word = words.shown[slot];
    for (int i = 0; i < typed; ++i) {
        if (word[i] != prefix[i])
            return false;
    }
    int units = typed;
    for (; word[units] != 0; ++units)
        typeUnit(word[units]);
    typeUnit(SPACE);
    words.takenUnits = units - typed + 1;
    return true;
}

void refreshWordKeys(PlatformWindow* window)
{
    if (!hasWordKeys())
        return;
    settleTypedKeys();
    char16_t suggested[MAX_SUGGESTIONS][MAX_WORD_UNITS + 1] = {};
    const Modifiers held = currentModifiers();
    if (!words.privateText && !held.command)
        suggestWords(suggested, MAX_SUGGESTIONS, held.shift);
    for (int slot = 0; slot < MAX_SUGGESTIONS; ++slot) {
        for (int i = 0; i <= MAX_WORD_UNITS; ++i)
            words.shown[slot][i] = suggested[slot][i];
    }
    for (int i = 0; i < keyTable->count; ++i) {
        KeyRecord& key = keyTable->keys[i];
        if (const int slot = shownSlot(key); slot >= 0)
            setLegend(window, key, words.shown[slot]);
    }
}

void forgetTypedText(PlatformWindow* window)
{
    if (!hasWordKeys())
        return;
    forgetAll();
    refreshWordKeys(window);
}

void setPrivateText(PlatformWindow* window, bool isPrivate)
{
    words.privateText = isPrivate;
    setTextPrivate(isPrivate);
    refreshWordKeys(window);
}

void resetWords()
{
    words = {};
}

// Word keys: the suggestions they show, what the keyboard notes of the text it types, taking a word.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Whether any key of the table is a word key (in either layer), found once after resetWords (the table
// is the run's from start to end): without one, nothing here runs and the keyboard types exactly as
// it would without word prediction.
bool hasWordKeys();

// A Normal key of code `code` is about to go down from the panel (called before its key event, with
// the modifiers as they are). Right after a word was taken, a punctuation mark first takes its space
// back, and Backspace takes the whole word's completion and space back but for the one Backspace the
// key itself types. The key is noted for the suggestions; a character key (VK_CHARACTER, told after its
// character went, which no word key changes) with the character it typed.
void prepareTypedKey(uint8_t code, char32_t character = 0);
// A held key's repeat typed its key again.
void noteRepeatedKey(PlatformWindow* window, uint8_t code);
// A word key (VK_WORD1 + slot) pressed: the word it shows is typed. False for a blank word key, which
// does nothing.
bool takeWord(PlatformWindow* window, int slot);

// The word keys show the suggestions for what is known now, blank while Ctrl, Alt or the Windows key
// is latched, locked or held, the focused field is private or there is no model. Only the keys whose
// legend changes are invalidated.
void refreshWordKeys(PlatformWindow* window);

// The keyboard loses track of the text: the focus moved, a press outside the panel, a key of a
// hardware keyboard.
void forgetTypedText(PlatformWindow* window);
// While a password field has the focus its text is private: the word keys are blank, nothing learned.
void setPrivateText(PlatformWindow* window, bool isPrivate);

// Back to the state at start: nothing noted, no word taken, no legend shown.
void resetWords();

// Word prediction: the word model read from its file, what the keyboard knows of the text it typed,
// the words suggested for the word being typed, and the words learned in this run (never written).
#pragma once

#include <cstddef>
#include <cstdint>

// The most suggestions asked for at once (the word keys VK_WORD1 to VK_WORD5), and the longest word
// suggested, in UTF-16 units without its NUL.
constexpr int MAX_SUGGESTIONS = 5;
constexpr int MAX_WORD_UNITS = 31;

// The model file beside the program when the keymap names none.
constexpr const char16_t* DEFAULT_WORDS_FILE = u"english.words";

enum class WordModelStatus : uint8_t {
    Loaded,
    Missing,  // the file cannot be opened or read
    Damaged,  // not a word model, or one whose parts do not fit together
    TooLarge, // over MAX_WORD_MODEL_BYTES
    OutOfMemory,
};

constexpr size_t MAX_WORD_MODEL_BYTES = 8u << 20;

// Reads a model from its file's bytes (a copy is kept); a status other than Loaded leaves no model,
// and the word keys blank. Any earlier model goes first.
WordModelStatus loadWordModel(const uint8_t* bytes, size_t size);
// The same from a file, read whole through the platform's file functions.
WordModelStatus loadWordModelFile(const char16_t* path);
void freeWordModel();
bool wordModelLoaded();
// Why a file is no model, in words for `check` ("the file is not a word model: ..."); null for Loaded.
const char* wordModelProblem(WordModelStatus status);

// --- What the keyboard knows of the text: only what it typed itself since it last forgot ---
// Everything known is forgotten: the word being typed, the word before it and whether a sentence
// begins. After this the next word is judged as if the text before it were unknown.
void forgetText();
// The keyboard typed this character at the caret. Letters, digits and the apostrophe make words; any
// other character ends the word being typed (and is learned from, unless learning is off or the
// text is private); ". ! ?" and a new line begin a sentence.
void noteTyped(char16_t character);
// Backspace from the panel: the last character known is taken back. False when nothing was known.
bool noteBackspace();
// The part of the word being typed that the keyboard typed, and its length (0 before the first letter).
int typedPrefix(char16_t* out, int capacity);
// While the focused field is private (a password field), nothing typed is learned.
void setTextPrivate(bool isPrivate);

// Up to `count` (at most MAX_SUGGESTIONS) words for the word being typed, best first, each the whole
// word as it would stand in the text (NUL-terminated) and beginning with the typed prefix exactly:
// completions of the prefix ranked by the model and the word before, or the likely next words before
// the first letter. The case follows what was typed; at the start of a sentence the keyboard saw
// begin, or with `capital` (Shift latched), a word without a typed letter is capitalised, and with two
// or more capitals typed the rest is in capitals. Returns how many were given; 0 without a model.
int suggestWords(char16_t (*words)[MAX_WORD_UNITS + 1], int count, bool capital);

// Learning: words typed in this run rank higher from then on, and new ones become suggestions.
void setLearning(bool on);
// Forgets every word learned in this run ("Forget Typed Words").
void forgetLearnedWords();

// Back to the start: no model, nothing known, nothing learned, learning on.
void resetPrediction();

// Fuzzes the word model's loader and the suggestions of whatever it accepts, with their invariants.
// The input's first byte says how many of the next bytes are typed (one unit each, 0x01 a Backspace,
// 0x02 a forgotten text); the rest is the model file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "predict/predict.h"

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

// Whatever the model, each suggestion is a NUL-terminated word that begins with the typed prefix and
// is more than it, none repeated.
void checkSuggestions(bool capital)
{
    char16_t prefix[MAX_WORD_UNITS + 2];
    const int typed = typedPrefix(prefix, MAX_WORD_UNITS + 2);
    char16_t words[MAX_SUGGESTIONS][MAX_WORD_UNITS + 1];
    const int given = suggestWords(words, MAX_SUGGESTIONS, capital);
    require(given >= 0 && given <= MAX_SUGGESTIONS && (given == 0 || wordModelLoaded()));
    for (int i = 0; i < given; ++i) {
        int units = 0;
        while (units <= MAX_WORD_UNITS && words[i][units] != 0)
            ++units;
        require(units <= MAX_WORD_UNITS && units > typed);
        for (int j = 0; j < typed; ++j)
            require(words[i][j] == prefix[j]);
        for (int k = 0; k < i; ++k) {
            int j = 0;
            while (j <= units && words[i][j] == words[k][j])
                ++j;
            require(j <= units);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t typed = data[0] < size - 1 ? data[0] : size - 1;
    resetPrediction();
    const WordModelStatus status = loadWordModel(data + 1 + typed, size - 1 - typed);
    require((status == WordModelStatus::Loaded) == wordModelLoaded());
    checkSuggestions(false);
    for (size_t i = 1; i <= typed; ++i) {
        if (data[i] == 1)
            noteBackspace();
        else if (data[i] == 2)
            forgetText();
        else
            noteTyped(data[i] < 0x80 ? data[i] : static_cast<char16_t>(0xC0 + data[i]));
        checkSuggestions(data[i] & 0x40);
    }
    resetPrediction();
    return 0;
}

// The loaded word model's arrays, shared by the loader and the prediction inside src/predict only.
#pragma once

#include <cstdint>

// A file is, little-endian: the magic "PlumWrds", then six 32-bit numbers (version 1, words W, text
// bytes T, contexts C, successors S, 0), then the arrays
//   wordEnd[W]        end of each word in the text; the words sorted by their lowercase, unique
//   contextWord[C]    the words that have successors, increasing; W stands for a sentence's start
//   contextEnd[C]     end of each context's successors, in successorWord and successorCost
//   successorWord[S]  increasing within each context
//   unigramCost[W]    -ln P(word) in 1/256 nats
//   successorCost[S]  -ln P(successor | context) in 1/256 nats
//   text[T]           the words as they are written ("Monday", "I'm"): ASCII letters, digits, apostrophes
struct WordModel {
    uint32_t wordCount;
    uint32_t contextCount;
    const uint32_t* wordEnd;
    const uint32_t* contextWord;
    const uint32_t* contextEnd;
    const uint32_t* successorWord;
    const uint16_t* unigramCost;
    const uint16_t* successorCost;
    const char* text;
};

constexpr double COST_UNITS_PER_NAT = 256.0;

// The model in force; null when none is loaded.
const WordModel* wordModel();

inline uint32_t wordStart(const WordModel& model, uint32_t word)
{
    return word == 0 ? 0 : model.wordEnd[word - 1];
}

// Word prediction: what the keyboard typed, the words it learned, and the suggestions.
#include "predict/predict.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "predict/word_model.h"

namespace {

// The share of the bigram in a word's probability where the word before has successors in the
// model; the rest is the word's own (unigram) probability. Chosen on a text the benchmark does not
// measure (the Apache licence), where 0.3 to 0.9 differ by less than 0.1 point of keystroke saving.
constexpr double BIGRAM_WEIGHT = 0.6;
// Words learned in this run: a word typed c times in T words adds LEARNED_WEIGHT * c / (T + 50), and
// after its word before, typed so b times of that word's a, PAIR_WEIGHT * b / (a + 1). A word the
// user has just typed is likely again soon, more likely than most words of the model.
constexpr double LEARNED_WEIGHT = 0.5;
constexpr double PAIR_WEIGHT = 0.5;
constexpr double LEARNED_OFFSET = 50.0;

// The text known: the last units the keyboard typed; when full the oldest half goes.
constexpr int TEXT_UNITS = 256;
char16_t text[TEXT_UNITS];
// Whether the unit at this place ended a word that was learned then, to be unlearned by its Backspace.
bool endedLearnedWord[TEXT_UNITS];
int textUnits = 0;
// Whether units before text[0] were dropped: a word reaching the start is then not known whole.
bool startCut = false;

bool learning = true;
bool textPrivate = false;

constexpr int MAX_LEARNED = 4096;
constexpr uint32_t NOT_IN_MODEL = UINT32_MAX;
struct Learned {
    char16_t form[MAX_WORD_UNITS];
    uint8_t units;
    uint32_t modelWord;
    uint32_t count;
};
int learnedCount = 0;
uint32_t learnedTotal = 0;
// The model the learned words' model numbers belong to.
uint32_t learnedGeneration = 0;

// Open-addressed tables: a model word's learned entry, and the counts of learned pairs. A slot's key
// is its word's number plus one, so that a zero-filled slot is free.
constexpr uint32_t EMPTY = UINT32_MAX;
constexpr int MODEL_SLOTS = 2 * MAX_LEARNED;
struct ModelSlot {
    uint32_t modelWordKey;
    uint32_t entry;
};
constexpr int PAIR_SLOTS = 4 * MAX_LEARNED;
constexpr int MAX_PAIRS = PAIR_SLOTS * 3 / 4;
struct PairSlot {
    uint32_t beforeKey;
    uint32_t word;
    uint32_t count;
};
int pairCount = 0;

// The learned words and their tables, from the heap at the first word learned: zero arrays in the
// program would make its file that much larger.
struct LearnedTables {
    Learned words[MAX_LEARNED];
    ModelSlot modelSlots[MODEL_SLOTS];
    PairSlot pairSlots[PAIR_SLOTS];
};
LearnedTables* tables = nullptr;

bool sentenceEnd(char16_t c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u'\r';
}

bool wordUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'\'';
    // The typographic apostrophe, and the letters of Latin, Greek and Cyrillic scripts.
    return c == 0x2019 || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F);
}

char16_t lower(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 32);
    return c == 0x2019 ? u'\'' : c;
}

char16_t upper(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 32);
    return c;
}

bool isUpper(char16_t c)
{
    return lower(c) != c && c != 0x2019;
}

// -1, 0 or 1 as a model word's lowercase sorts before, equals or after `key`'s first `units` (with
// `prefixOnly`, a word that begins with them equals them).
int compareWord(const WordModel& model, uint32_t word, const char16_t* key, int units, bool prefixOnly)
{
    const uint32_t start = wordStart(model, word);
    const int wordUnits = static_cast<int>(model.wordEnd[word] - start);
    for (int i = 0; i < units; ++i) {
        if (i == wordUnits)
            return -1;
        const char16_t c = lower(static_cast<char16_t>(model.text[start + i]));
        if (c != key[i])
            return c < key[i] ? -1 : 1;
    }
    return prefixOnly || wordUnits == units ? 0 : 1;
}

// The first model word not before `key` (as compareWord sees it).
uint32_t lowerBound(const WordModel& model, const char16_t* key, int units, bool prefixOnly, int notBefore)
{
    uint32_t low = 0, high = model.wordCount;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (compareWord(model, middle, key, units, prefixOnly) < notBefore)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

uint32_t findModelWord(const WordModel& model, const char16_t* key, int units)
{
    const uint32_t at = lowerBound(model, key, units, false, 0);
    return at < model.wordCount && compareWord(model, at, key, units, false) == 0 ? at : NOT_IN_MODEL;
}

void lowerKey(const char16_t* units, int count, char16_t* key)
{
    for (int i = 0; i < count; ++i)
        key[i] = lower(units[i]);
}

uint32_t hash(uint32_t a, uint32_t b)
{
    return (a * 0x9E3779B1u) ^ (b * 0x85EBCA77u + 0x165667B1u);
}

void insertModelSlot(uint32_t modelWord, uint32_t entry)
{
    uint32_t i = hash(modelWord, 0) % MODEL_SLOTS;
    while (tables->modelSlots[i].modelWordKey != 0)
        i = (i + 1) % MODEL_SLOTS;
    tables->modelSlots[i] = {modelWord + 1, entry};
}

uint32_t learnedOfModelWord(uint32_t modelWord)
{
    if (!tables)
        return EMPTY;
    for (uint32_t i = hash(modelWord, 0) % MODEL_SLOTS;; i = (i + 1) % MODEL_SLOTS) {
        if (tables->modelSlots[i].modelWordKey == 0)
            return EMPTY;
        if (tables->modelSlots[i].modelWordKey == modelWord + 1)
            return tables->modelSlots[i].entry;
    }
}

// The learned entry of a word, or EMPTY; with `add`, a new entry for one not learned yet (EMPTY
// when the table is full).
uint32_t learnedEntry(const char16_t* units, int count, bool add)
{
    if (!tables && add)
        tables = static_cast<LearnedTables*>(std::calloc(1, sizeof(LearnedTables)));
    if (!tables)
        return EMPTY;
    char16_t key[MAX_WORD_UNITS];
    lowerKey(units, count, key);
    const WordModel* model = wordModel();
    const uint32_t modelWord = model ? findModelWord(*model, key, count) : NOT_IN_MODEL;
    if (modelWord != NOT_IN_MODEL) {
        const uint32_t entry = learnedOfModelWord(modelWord);
        if (entry != EMPTY || !add || learnedCount == MAX_LEARNED)
            return entry;
        insertModelSlot(modelWord, static_cast<uint32_t>(learnedCount));
    } else {
        for (int e = 0; e < learnedCount; ++e) {
            if (tables->words[e].modelWord != NOT_IN_MODEL || tables->words[e].units != count)
                continue;
            int i = 0;
            while (i < count && lower(tables->words[e].form[i]) == key[i])
                ++i;
            if (i == count)
                return static_cast<uint32_t>(e);
        }
        if (!add || learnedCount == MAX_LEARNED)
            return EMPTY;
    }
    Learned& entry = tables->words[learnedCount];
    std::memcpy(entry.form, units, sizeof(char16_t) * count);
    entry.units = static_cast<uint8_t>(count);
    entry.modelWord = modelWord;
    entry.count = 0;
    return static_cast<uint32_t>(learnedCount++);
}

PairSlot* pairSlot(uint32_t before, uint32_t word, bool add)
{
    for (uint32_t i = hash(before, word + 1) % PAIR_SLOTS;; i = (i + 1) % PAIR_SLOTS) {
        PairSlot& slot = tables->pairSlots[i];
        if (slot.beforeKey == before + 1 && slot.word == word)
            return &slot;
        if (slot.beforeKey == 0) {
            if (!add || pairCount == MAX_PAIRS)
                return nullptr;
            ++pairCount;
            slot = {before + 1, word, 0};
            return &slot;
        }
    }
}

// What the text before position `end` says of the word that ends there.
struct Context {
    int start;           // where the word begins; -1 when its start was cut off
    bool sentenceStart;  // the keyboard saw a sentence begin just before it
    int beforeStart = 0; // the word before it, when beforeUnits > 0
    int beforeUnits = 0;
};

Context contextAt(int end)
{
    Context context{end, false};
    while (context.start > 0 && wordUnit(text[context.start - 1]))
        --context.start;
    if (context.start == 0 && startCut) {
        context.start = -1;
        return context;
    }
    int i = context.start;
    while (i > 0 && !wordUnit(text[i - 1])) {
        if (sentenceEnd(text[i - 1])) {
            context.sentenceStart = true;
            return context;
        }
        --i;
    }
    if (i == 0)
        return context;
    const int beforeEnd = i;
    while (i > 0 && wordUnit(text[i - 1]))
        --i;
    if ((i > 0 || !startCut) && beforeEnd - i <= MAX_WORD_UNITS) {
        context.beforeStart = i;
        context.beforeUnits = beforeEnd - i;
    }
    return context;
}

// Counts (step +1) or takes back (step -1) the word that ends at `end` and its pair with the word
// before. False when the word is not one to learn.
bool learnWordEndingAt(int end, int step)
{
    const Context context = contextAt(end);
    const int units = end - context.start;
    if (context.start < 0 || units <= 0 || units > MAX_WORD_UNITS)
        return false;
    const uint32_t entry = learnedEntry(text + context.start, units, step > 0);
    if (entry == EMPTY || (step < 0 && tables->words[entry].count == 0))
        return false;
    tables->words[entry].count += static_cast<uint32_t>(step);
    learnedTotal += static_cast<uint32_t>(step);
    if (context.beforeUnits > 0) {
        const uint32_t before = learnedEntry(text + context.beforeStart, context.beforeUnits, false);
        PairSlot* slot = before == EMPTY ? nullptr : pairSlot(before, entry, step > 0);
        if (slot && (step > 0 || slot->count > 0))
            slot->count += static_cast<uint32_t>(step);
    }
    return true;
}

void clearLearned()
{
    learnedCount = 0;
    learnedTotal = 0;
    pairCount = 0;
    if (tables) {
        std::memset(tables->modelSlots, 0, sizeof tables->modelSlots);
        std::memset(tables->pairSlots, 0, sizeof tables->pairSlots);
    }
    std::memset(endedLearnedWord, 0, sizeof endedLearnedWord);
}

// After a model change the learned words keep their counts and pairs, and find their words anew.
void followModel()
{
    if (learnedGeneration == wordModelGeneration())
        return;
    learnedGeneration = wordModelGeneration();
    if (!tables)
        return;
    std::memset(tables->modelSlots, 0, sizeof tables->modelSlots);
    const WordModel* model = wordModel();
    for (int e = 0; e < learnedCount; ++e) {
        Learned& entry = tables->words[e];
        char16_t key[MAX_WORD_UNITS];
        lowerKey(entry.form, entry.units, key);
        entry.modelWord = model ? findModelWord(*model, key, entry.units) : NOT_IN_MODEL;
        if (entry.modelWord != NOT_IN_MODEL)
            insertModelSlot(entry.modelWord, static_cast<uint32_t>(e));
    }
}

// The `count` words of [first, last) longer than `typed` with the lowest unigram costs, lowest first
// (the earlier word of equal cost first); returns how many.
int likeliestAlone(const WordModel& model, uint32_t first, uint32_t last, int typed, int count, uint32_t* alone)
{
    uint16_t aloneCost[MAX_SUGGESTIONS];
    int aloneCount = 0;
    for (uint32_t w = first; w < last; ++w) {
        const uint16_t cost = model.unigramCost[w];
        if ((aloneCount == count && cost >= aloneCost[count - 1]) ||
            model.wordEnd[w] - wordStart(model, w) <= static_cast<uint32_t>(typed))
            continue;
        int at = aloneCount < count ? aloneCount++ : count - 1;
        for (; at > 0 && aloneCost[at - 1] > cost; --at) {
            alone[at] = alone[at - 1];
            aloneCost[at] = aloneCost[at - 1];
        }
        alone[at] = w;
        aloneCost[at] = cost;
    }
    return aloneCount;
}

// The model's likeliest words on their own, for the suggestions before a first letter.
struct Likeliest {
    bool known;
    uint32_t generation; // of the model they were found in
    int count;
    uint32_t words[MAX_SUGGESTIONS];
};
Likeliest likeliest = {};

struct Candidate {
    uint32_t modelWord; // or NOT_IN_MODEL for a new word learned
    uint32_t entry;     // the learned entry, or EMPTY
    double probability;
};

struct Ranking {
    Candidate best[MAX_SUGGESTIONS];
    int count = 0;
    int wanted = 0;
};

bool sameCandidate(const Candidate& a, const Candidate& b)
{
    return a.modelWord != NOT_IN_MODEL ? a.modelWord == b.modelWord : a.entry == b.entry;
}

void offer(Ranking& ranking, const Candidate& candidate)
{
    if (candidate.probability <= 0)
        return;
    for (int i = 0; i < ranking.count; ++i) {
        if (sameCandidate(ranking.best[i], candidate))
            return;
    }
    int at = ranking.count;
    while (at > 0 && ranking.best[at - 1].probability < candidate.probability)
        --at;
    if (at >= ranking.wanted)
        return;
    const int last = ranking.count < ranking.wanted ? ranking.count : ranking.wanted - 1;
    for (int i = last; i > at; --i)
        ranking.best[i] = ranking.best[i - 1];
    ranking.best[at] = candidate;
    if (ranking.count < ranking.wanted)
        ++ranking.count;
}

double costProbability(uint16_t cost)
{
    return std::exp(-cost / COST_UNITS_PER_NAT);
}

// Everything that ranks the candidates of one suggestion.
struct Scorer {
    const WordModel* model;
    uint32_t successorStart = 0, successorEnd = 0; // the model context's successors, if any
    bool modelContext = false;
    uint32_t before = EMPTY; // the learned entry of the word before
};

double score(const Scorer& scorer, Candidate& candidate)
{
    double p = 0;
    if (candidate.modelWord != NOT_IN_MODEL) {
        const WordModel& model = *scorer.model;
        const double unigram = costProbability(model.unigramCost[candidate.modelWord]);
        double bigram = unigram;
        if (scorer.modelContext) {
            uint32_t low = scorer.successorStart, high = scorer.successorEnd;
            while (low < high) {
                const uint32_t middle = low + (high - low) / 2;
                if (model.successorWord[middle] < candidate.modelWord)
                    low = middle + 1;
                else
                    high = middle;
            }
            if (low < scorer.successorEnd && model.successorWord[low] == candidate.modelWord)
                bigram = costProbability(model.successorCost[low]);
        }
        p = (1 - BIGRAM_WEIGHT) * unigram + BIGRAM_WEIGHT * bigram;
        if (candidate.entry == EMPTY)
            candidate.entry = learnedOfModelWord(candidate.modelWord);
    }
    if (candidate.entry != EMPTY) {
        const Learned& entry = tables->words[candidate.entry];
        p += LEARNED_WEIGHT * entry.count / (learnedTotal + LEARNED_OFFSET);
        if (scorer.before != EMPTY) {
            if (const PairSlot* slot = pairSlot(scorer.before, candidate.entry, false))
                p += PAIR_WEIGHT * slot->count / (tables->words[scorer.before].count + 1.0);
        }
    }
    candidate.probability = p;
    return p;
}

} // namespace

void forgetText()
{
    textUnits = 0;
    startCut = false;
}

void noteTyped(char16_t character)
{
    followModel();
    if (textUnits == TEXT_UNITS) {
        constexpr int kept = TEXT_UNITS / 2;
        std::memmove(text, text + TEXT_UNITS - kept, sizeof(char16_t) * kept);
        std::memmove(endedLearnedWord, endedLearnedWord + TEXT_UNITS - kept, sizeof(bool) * kept);
        textUnits = kept;
        startCut = true;
    }
    const bool endsWord = !wordUnit(character) && textUnits > 0 && wordUnit(text[textUnits - 1]);
    endedLearnedWord[textUnits] = endsWord && learning && !textPrivate && learnWordEndingAt(textUnits, +1);
    text[textUnits++] = character;
}

bool noteBackspace()
{
    followModel();
    if (textUnits == 0)
        return false;
    // A character outside the basic plane goes whole; only its first unit can have ended a word.
    const bool pair = textUnits >= 2 && text[textUnits - 1] >= 0xDC00 && text[textUnits - 1] <= 0xDFFF &&
                      text[textUnits - 2] >= 0xD800 && text[textUnits - 2] <= 0xDBFF;
    textUnits -= pair ? 2 : 1;
    if (endedLearnedWord[textUnits])
        learnWordEndingAt(textUnits, -1);
    return true;
}

int typedPrefix(char16_t* out, int capacity)
{
    if (capacity <= 0)
        return 0;
    const Context context = contextAt(textUnits);
    int units = context.start < 0 ? 0 : textUnits - context.start;
    if (units > capacity - 1)
        units = capacity - 1;
    std::memcpy(out, text + textUnits - units, sizeof(char16_t) * units);
    out[units] = 0;
    return units;
}

void setTextPrivate(bool isPrivate)
{
    textPrivate = isPrivate;
}

int suggestWords(char16_t (*words)[MAX_WORD_UNITS + 1], int count, bool capital)
{
    const WordModel* model = wordModel();
    if (!model || count <= 0)
        return 0;
    if (count > MAX_SUGGESTIONS)
        count = MAX_SUGGESTIONS;
    followModel();
    const Context context = contextAt(textUnits);
    const int typed = textUnits - context.start;
    if (context.start < 0 || typed >= MAX_WORD_UNITS)
        return 0;
    const char16_t* prefix = text + context.start;
    char16_t key[MAX_WORD_UNITS];
    lowerKey(prefix, typed, key);

    Scorer scorer{model};
    uint32_t contextWord = NOT_IN_MODEL;
    if (context.sentenceStart) {
        contextWord = model->wordCount;
    } else if (context.beforeUnits > 0) {
        char16_t beforeKey[MAX_WORD_UNITS];
        lowerKey(text + context.beforeStart, context.beforeUnits, beforeKey);
        contextWord = findModelWord(*model, beforeKey, context.beforeUnits);
        scorer.before = contextWord != NOT_IN_MODEL
                            ? learnedOfModelWord(contextWord)
                            : learnedEntry(text + context.beforeStart, context.beforeUnits, false);
    }
    if (contextWord != NOT_IN_MODEL) {
        uint32_t low = 0, high = model->contextCount;
        while (low < high) {
            const uint32_t middle = low + (high - low) / 2;
            if (model->contextWord[middle] < contextWord)
                low = middle + 1;
            else
                high = middle;
        }
        if (low < model->contextCount && model->contextWord[low] == contextWord) {
            scorer.modelContext = true;
            scorer.successorStart = low == 0 ? 0 : model->contextEnd[low - 1];
            scorer.successorEnd = model->contextEnd[low];
        }
    }

    // A word that only repeats what was typed is no suggestion, so a word must be longer than that.
    Ranking ranking;
    ranking.wanted = count;
    const uint32_t first = lowerBound(*model, key, typed, true, 0);
    const uint32_t last = lowerBound(*model, key, typed, true, 1);
    // The words of the prefix likeliest on their own (the lowest unigram costs): any other word,
    // without a successor score or a learned one, ranks below them. Before a first letter they are the
    // model's likeliest words, the same for every suggestion: found once per model.
    uint32_t alone[MAX_SUGGESTIONS];
    int aloneCount = 0;
    if (typed > 0) {
        aloneCount = likeliestAlone(*model, first, last, typed, count, alone);
    } else {
        if (!likeliest.known || likeliest.generation != wordModelGeneration()) {
            likeliest.known = true;
            likeliest.generation = wordModelGeneration();
            likeliest.count = likeliestAlone(*model, first, last, 0, MAX_SUGGESTIONS, likeliest.words);
        }
        aloneCount = std::min(count, likeliest.count);
        std::copy(likeliest.words, likeliest.words + aloneCount, alone);
    }
    for (int i = 0; i < aloneCount; ++i) {
        Candidate candidate{alone[i], EMPTY, 0};
        score(scorer, candidate);
        offer(ranking, candidate);
    }
    for (uint32_t s = scorer.successorStart; s < scorer.successorEnd; ++s) {
        const uint32_t w = model->successorWord[s];
        if (w < first || w >= last || model->wordEnd[w] - wordStart(*model, w) <= static_cast<uint32_t>(typed))
            continue;
        Candidate candidate{w, EMPTY, 0};
        score(scorer, candidate);
        offer(ranking, candidate);
    }
    for (int e = 0; e < learnedCount; ++e) {
        const Learned& entry = tables->words[e];
        if (entry.count == 0 || entry.units <= typed)
            continue;
        int i = 0;
        while (i < typed && lower(entry.form[i]) == key[i])
            ++i;
        if (i < typed)
            continue;
        Candidate candidate{entry.modelWord, static_cast<uint32_t>(e), 0};
        score(scorer, candidate);
        offer(ranking, candidate);
    }

    int capitals = 0;
    for (int i = 0; i < typed; ++i)
        capitals += isUpper(prefix[i]) ? 1 : 0;
    for (int r = 0; r < ranking.count; ++r) {
        const Candidate& candidate = ranking.best[r];
        char16_t* out = words[r];
        int units;
        if (candidate.modelWord != NOT_IN_MODEL) {
            const uint32_t start = wordStart(*model, candidate.modelWord);
            units = static_cast<int>(model->wordEnd[candidate.modelWord] - start);
            for (int i = 0; i < units; ++i)
                out[i] = static_cast<char16_t>(model->text[start + i]);
        } else {
            units = tables->words[candidate.entry].units;
            std::memcpy(out, tables->words[candidate.entry].form, sizeof(char16_t) * units);
        }
        // The typed letters stand as typed; the rest follows them.
        std::memcpy(out, prefix, sizeof(char16_t) * typed);
        for (int i = typed; i < units; ++i) {
            if (capitals >= 2)
                out[i] = upper(out[i]);
        }
        if (typed == 0 && (capital || context.sentenceStart))
            out[0] = upper(out[0]);
        out[units] = 0;
    }
    return ranking.count;
}

void setLearning(bool on)
{
    learning = on;
}

void forgetLearnedWords()
{
    clearLearned();
}

void resetPrediction()
{
    freeWordModel();
    forgetText();
    clearLearned();
    std::free(tables);
    tables = nullptr;
    learning = true;
    textPrivate = false;
}

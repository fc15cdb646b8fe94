// Host-side generator of english.words from CMU's US English language model and SCOWL.
//   make_words LM.bin WORDLIST OUT
// The format is described in src/predict/word_model.h, whose loader reads it; both change together.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include <sphinxbase/err.h>
#include <sphinxbase/logmath.h>
#include <sphinxbase/ngram_model.h>

namespace {

constexpr int MAX_WORD_UNITS = 31;
// The contexts given successors: the most frequent words (and the start of a sentence). Each keeps its
// best explicit successors among the most frequent words, those the bigram makes likelier than the
// word alone does; the rest are predicted by their unigram.
constexpr size_t CONTEXTS = 3000;
constexpr size_t SUCCESSOR_CANDIDATES = 20000;
constexpr size_t SUCCESSORS_PER_CONTEXT = 160;
constexpr double COST_UNITS_PER_NAT = 256.0;

uint16_t cost(double lnProbability)
{
    const double units = std::round(-lnProbability * COST_UNITS_PER_NAT);
    return static_cast<uint16_t>(std::clamp(units, 0.0, 65535.0));
}

bool wordOfLetters(const std::string& word)
{
    if (word.empty() || word.size() > MAX_WORD_UNITS || !std::islower(static_cast<unsigned char>(word[0])))
        return false;
    return std::all_of(word.begin(), word.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '\''; });
}

void put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

void put16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value));
    out.push_back(static_cast<char>(value >> 8));
}

std::string lowered(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: make_words LM.bin WORDLIST OUT\n", stderr);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    err_set_logfp(nullptr); // its progress notes; failures are reported below
    logmath_t* logmath = logmath_init(1.0001, 0, 0);
    ngram_model_t* lm = logmath ? ngram_model_read(nullptr, argv[1], NGRAM_AUTO, logmath) : nullptr;
    if (!lm) {
        std::fprintf(stderr, "make_words: cannot read %s\n", argv[1]);
        return 1;
    }

    // How the word list writes each word: a word it has only capitalised ("Monday", "I'm") is kept so.
    std::unordered_map<std::string, std::string> capitalised;
    std::unordered_map<std::string, bool> hasLowercase;
    {
        std::FILE* list = std::fopen(argv[2], "r");
        if (!list) {
            std::fprintf(stderr, "make_words: cannot read %s\n", argv[2]);
            return 1;
        }
        char line[256];
        while (std::fgets(line, sizeof line, list)) {
            std::string word(line);
            while (!word.empty() && (word.back() == '\n' || word.back() == '\r'))
                word.pop_back();
            const std::string lower = lowered(word);
            if (word == lower)
                hasLowercase[lower] = true;
            else if (!capitalised.count(lower))
                capitalised[lower] = word;
        }
        std::fclose(list);
    }
    // The list has "i" as the letter's name; as a word it is the pronoun, always capitalised.
    hasLowercase.erase("i");

    struct Word {
        std::string text;
        std::string key; // the language model's lowercase word, which the file is sorted by
        int lmId;
        double lnUnigram;
    };
    std::vector<Word> words;
    const int lmWords = ngram_model_get_counts(lm)[0];
    for (int id = 0; id < lmWords; ++id) {
        const std::string word = ngram_word(lm, id);
        if (!wordOfLetters(word))
            continue;
        const double ln = logmath_log_to_ln(logmath, ngram_score(lm, word.c_str(), nullptr));
        std::string shown = word;
        if (!hasLowercase.count(word) && capitalised.count(word))
            shown = capitalised[word];
        words.push_back({shown, word, id, ln});
    }
    // Sorted by the lowercase word, as the loader checks and the prefix search needs.
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.key < b.key; });

    std::vector<uint32_t> byFrequency(words.size());
    for (uint32_t i = 0; i < words.size(); ++i)
        byFrequency[i] = i;
    std::stable_sort(byFrequency.begin(), byFrequency.end(),
                     [&](uint32_t a, uint32_t b) { return words[a].lnUnigram > words[b].lnUnigram; });
    const size_t candidates = std::min(SUCCESSOR_CANDIDATES, words.size());

    // Context `words.size()` is the start of a sentence.
    std::vector<uint32_t> contexts(byFrequency.begin(), byFrequency.begin() + std::min(CONTEXTS, words.size()));
    contexts.push_back(static_cast<uint32_t>(words.size()));
    std::sort(contexts.begin(), contexts.end());
    const int sentenceStart = ngram_wid(lm, "<s>");

    std::string contextEnds, successorWords, successorCosts;
    uint32_t successorCount = 0;
    std::vector<std::pair<double, uint32_t>> found;
    for (uint32_t context : contexts) {
        const int contextId = context == words.size() ? sentenceStart : words[context].lmId;
        found.clear();
        for (size_t rank = 0; rank < candidates; ++rank) {
            const uint32_t w = byFrequency[rank];
            int32 used = 0;
            const int32 score = ngram_bg_score(lm, words[w].lmId, contextId, &used);
            if (used != 2)
                continue;
            const double ln = logmath_log_to_ln(logmath, score);
            if (ln > words[w].lnUnigram + std::log(2.0))
                found.emplace_back(ln, w);
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        found.resize(std::min(found.size(), SUCCESSORS_PER_CONTEXT));
        // By word, so that the keyboard finds a word's successor score by binary search.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        for (const auto& [ln, w] : found) {
            put32(successorWords, w);
            put16(successorCosts, cost(ln));
        }
        successorCount += static_cast<uint32_t>(found.size());
        put32(contextEnds, successorCount);
    }

    std::string wordEnds, unigramCosts, text;
    for (const Word& word : words) {
        text += word.text;
        put32(wordEnds, static_cast<uint32_t>(text.size()));
        put16(unigramCosts, cost(word.lnUnigram));
    }
    std::string file = "PlumWrds";
    put32(file, 1);
    put32(file, static_cast<uint32_t>(words.size()));
    put32(file, static_cast<uint32_t>(text.size()));
    put32(file, static_cast<uint32_t>(contexts.size()));
    put32(file, successorCount);
    put32(file, 0);
    std::string contextWords;
    for (uint32_t context : contexts)
        put32(contextWords, context);
    // The 32-bit arrays first and the text last, so that every array lies aligned in the loaded copy.
    file += wordEnds + contextWords + contextEnds + successorWords + unigramCosts + successorCosts + text;

    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "make_words: cannot write %s\n", argv[3]);
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s: %zu words, %zu contexts, %u successors, %zu bytes, %.1f s\n", argv[3], words.size(),
                contexts.size(), successorCount, file.size(), seconds);
    ngram_model_free(lm);
    logmath_free(logmath);
    return 0;
}

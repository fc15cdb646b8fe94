// Word prediction on a tiny model: completions, case, the word before, learning and taking back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/u16text.h"
#include "predict/predict.h"
#include "support/word_model_bytes.h"
#include "support/case_name.h"

namespace {

// Costs: lower is likelier. "apple" is rare alone but the likeliest word after "the"; "It" starts sentences.
const std::vector<TestWord> WORDS = {{"apple", 2000}, {"apply", 1900}, {"I'm", 900},   {"it", 600},  {"Monday", 1500},
                                     {"the", 300},    {"then", 700},   {"there", 800}, {"they", 750}};
// Index 5 is "the", whose successor word 0 ("apple") costs 200 against its unigram 2000; index 9
// equals WORDS.size(), the sentence start, which makes word 3 ("it") cost 100 instead of 600.
const std::vector<TestContext> CONTEXTS = {{5, {{0, 200}}}, {9, {{3, 100}}}};

std::vector<uint8_t> model()
{
    return wordModelBytes(WORDS, CONTEXTS);
}

// Types the text (a backspace as '\b') and returns the suggestions, joined by spaces.
std::string suggest(const std::string& typed, bool capital = false, int count = 3)
{
    // The prediction state is global, so each call adds to what earlier calls in the same test
    // typed.
    for (char16_t c : utf8ToUtf16(typed)) {
        if (c == u'\b')
            noteBackspace();
        else
            noteTyped(c);
    }
    char16_t words[MAX_SUGGESTIONS][MAX_WORD_UNITS + 1];
    std::string joined;
    // Only the first `given` rows are filled; zero suggestions join to "".
    const int given = suggestWords(words, count, capital);
    for (int i = 0; i < given; ++i)
        joined += (i ? " " : "") + utf16ToUtf8(words[i]);
    return joined;
}

struct Case {
    const char* name;
    const char* typed;
    bool capital;
    const char* expected;
};

class Suggestions : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // Reset first so that words learned and text typed in an earlier test cannot change these
        // suggestions.
        resetPrediction();
        const auto bytes = model();
        ASSERT_EQ(loadWordModel(bytes.data(), bytes.size()), WordModelStatus::Loaded);
    }
    void TearDown() override { resetPrediction(); }
};

TEST_P(Suggestions, AreTheExpectedWords)
{
    EXPECT_EQ(suggest(GetParam().typed, GetParam().capital), GetParam().expected);
}

// Mid-text the unigram costs rank the (300), it (600), then (700); after ". " or a new line the
// sentence-start context puts "it" at 100, ahead of "the". Typing "then" in full gives nothing,
// because no other word starts with it.
const Case CASES[] = {
    {"PrefixByUnigram", "th", false, "the then they"},
    {"TypedCaseKept", "Th", false, "The Then They"},
    {"TwoCapitalsMakeCapitals", "TH", false, "THE THEN THEY"},
    {"ModelCapitalFollowsTypedLetters", "mo", false, "monday"},
    {"WordEqualToTypedSkipped", "then", false, ""},
    {"NextWordsMidText", "x ", false, "the it then"},
    {"ShiftCapitalises", "x ", true, "The It Then"},
    {"SentenceStartCapitalises", "x. ", false, "It The Then"},
    {"NewLineStartsSentence", "x\n", false, "It The Then"},
    {"WordBeforeRanks", "the a", false, "apple apply"},
    {"CommaKeepsWordBefore", "the, a", false, "apple apply"},
    {"ApostropheInPrefix", "i'", false, "i'm"},
    {"ForgottenAfterBackspaceOfWord", "the\b\b\b\bth", false, "the then they"},
    {"LearnedNewWord", "zorgon zo", false, "zorgon"},
    {"LearnedWordRanksHigher", "they they th", false, "the they then"},
    {"BackspaceUnlearns", "zorgon \b\b\b\b\b\b\bzo", false, ""},
    {"LearnedPairRanks", "they apply the they a", false, "apply apple"},
};
INSTANTIATE_TEST_SUITE_P(Predict, Suggestions, testing::ValuesIn(CASES), CaseName());

TEST(Predict, NothingLearnedWhenOffOrPrivateOrForgotten)
{
    // Way 0 turns learning off, way 1 marks the text private, way 2 learns and then forgets; each
    // must leave "zorgon" unsuggested.
    for (int way = 0; way < 3; ++way) {
        resetPrediction();
        const auto bytes = model();
        ASSERT_EQ(loadWordModel(bytes.data(), bytes.size()), WordModelStatus::Loaded);
        setLearning(way != 0);
        setTextPrivate(way == 1);
        suggest("zorgon ");
        if (way == 2)
            forgetLearnedWords();
        // These are restored before the check, so the ways differ only in how "zorgon " was typed.
        setLearning(true);
        setTextPrivate(false);
        EXPECT_EQ(suggest("zo"), "") << way;
    }
    resetPrediction();
}

TEST(Predict, ForgetTextDropsSentenceStartAndPrefix)
{
    resetPrediction();
    const auto bytes = model();
    ASSERT_EQ(loadWordModel(bytes.data(), bytes.size()), WordModelStatus::Loaded);
    suggest("x. th");
    forgetText();
    char16_t prefix[8];
    EXPECT_EQ(typedPrefix(prefix, 8), 0);
    EXPECT_FALSE(noteBackspace());
    // With the ". " forgotten, the empty prefix ranks as mid-text, not as a sentence's start ("It
    // The Then").
    EXPECT_EQ(suggest(""), "the it then");
    resetPrediction();
}

TEST(Predict, LearnedWordsFollowANewModel)
{
    resetPrediction();
    auto bytes = model();
    ASSERT_EQ(loadWordModel(bytes.data(), bytes.size()), WordModelStatus::Loaded);
    suggest("they they ");
    auto shifted = WORDS;
    // "aardvark" sorts first, so every word's index moves up by one; the "they" learned above must
    // still rank second.
    shifted.insert(shifted.begin(), {"aardvark", 3000});
    bytes = wordModelBytes(shifted, {});
    ASSERT_EQ(loadWordModel(bytes.data(), bytes.size()), WordModelStatus::Loaded);
    EXPECT_EQ(suggest("th"), "the they then");
    resetPrediction();
}

TEST(Predict, DamagedModelsAreRefused)
{
    auto bytes = model();
    const struct {
        size_t at;
        uint8_t value;
    } damages[] = {{0, 'X'}, {8, 2}, {12, 10}, {32, 0}, {bytes.size() - 1, '-'}, {bytes.size() - 9, 'z'}};
    for (const auto& damage : damages) {
        auto damaged = bytes;
        damaged[damage.at] = damage.value;
        EXPECT_EQ(loadWordModel(damaged.data(), damaged.size()), WordModelStatus::Damaged) << damage.at;
        EXPECT_FALSE(wordModelLoaded());
    }
    EXPECT_EQ(loadWordModel(bytes.data(), bytes.size() - 1), WordModelStatus::Damaged);
    resetPrediction();
}

} // namespace

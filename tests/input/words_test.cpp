// Word keys over the recording fake and a model of four words: taking a word, and what makes the
// keyboard forget the word being typed.
#include <gtest/gtest.h>

#include "fake/fake_platform.h"
#include "input/words.h"
#include "input_fixture.h"
#include "layout/vkeynames.h"
#include "predict/predict.h"
#include "support/word_model_bytes.h"

namespace {

// Checks the word-suggestion keys through the recording fake, using a four-word model in which
// "the" outranks "that", "this" and "a". Each test loads that model into a fresh prediction state.
// It installs ten keys, of which #7 and #8 show the first and second suggestion, docks the panel
// and refreshes the word keys. Scripts then tap keys, and the recorded down, up and char calls are
// compared as one string. TakingAWord checks what taking a word types and what the next key does
// to its trailing space. Forgetting checks which actions drop the typed prefix, so that the word
// key then types a whole word.
constexpr KeyKind N = KeyKind::Normal;
constexpr KeyKind L = KeyKind::Latching;

// The word keys are #7 and #8: their legends are the suggestions, "the" and "that" for "th".
const std::vector<KeyRecord> wordKeys = {makeKey(N, 100, 100, u"T", 0x54),        makeKey(N, 180, 100, u"H", 0x48),
                                         makeKey(L, 260, 100, u"Shift", 0xA0),    makeKey(L, 340, 100, u"Ctrl", 0xA2),
                                         makeKey(N, 420, 100, u"BS", 0x08),       makeKey(N, 500, 100, u".", 0xBE),
                                         makeKey(N, 580, 100, u"Left", 0x25),     makeKey(N, 100, 200, u"", VK_WORD1),
                                         makeKey(N, 180, 200, u"", VK_WORD1 + 1), makeKey(N, 260, 200, u"A", 0x41)};

// Every taken word ends with this space, which is sent as a char and char-up pair rather than as a
// virtual key.
const std::string space = "char U+0020, char up U+0020";

class Words : public InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        // Clears any prefix or model left by an earlier test before this test's model is loaded.
        resetPrediction();
        const std::string model = wordModelBytes({{"the", 900}, {"that", 500}, {"this", 400}, {"a", 300}});
        // The load must report Loaded; without a model the word keys would have nothing to
        // suggest, and every case below would fail for that reason instead of its own.
        ASSERT_EQ(loadWordModel(reinterpret_cast<const uint8_t*>(model.data()), model.size()), WordModelStatus::Loaded);
        useKeys(wordKeys);
        dock(PANEL_LAYOUT_DEFAULTS);
        // Fills the word keys' legends before anything is typed; the Shift case takes #7 with no
        // prefix at all and relies on "the" being shown already.
        refreshWordKeys(fake::window());
    }
    // Filters from the call count taken before the script ran, so the result holds only the key
    // and character events that this script caused.
    static std::string typed(const std::string& script)
    {
        const size_t from = fake::calls().size();
        run(script);
        return calls(from, {"down", "up", "char"});
    }
};

struct TakeCase {
    std::string name;
    std::string script;
    std::string events;
};

class TakingAWord : public Words, public testing::WithParamInterface<TakeCase> {};

TEST_P(TakingAWord, TypesWhatTheKeyShows)
{
    // After "th", #7 types only the missing "e" and #8 types "at". A latched Shift capitalises the
    // first letter and is let go after the word. A following "." takes the space back with one
    // BACK, while a letter keeps it. BS after a completion sends two BACKs, for "e" and the space.
    // With Ctrl latched, the word key types nothing.
    EXPECT_EQ(typed(GetParam().script), GetParam().events);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TakingAWord, testing::Values(
    TakeCase{"completesThePrefix", "tap T @0, tap H @100, tap #7 @200",
             "down T, up T, down H, up H, char e, char up e, " + space},
    TakeCase{"secondSuggestion", "tap T @0, tap H @100, tap #8 @200",
             "down T, up T, down H, up H, char a, char up a, char t, char up t, " + space},
    TakeCase{"capitalWithShiftLatched", "tap Shift @0, tap #7 @100",
             "down LSHIFT, char T, char up T, char h, char up h, char e, char up e, " + space + ", up LSHIFT"},
    TakeCase{"punctuationTakesTheSpaceBack", "tap T @0, tap #7 @100, tap . @200",
             "down T, up T, char h, char up h, char e, char up e, " + space +
             ", down BACK, up BACK, down OEM_PERIOD, up OEM_PERIOD"},
    TakeCase{"letterKeepsTheSpace", "tap T @0, tap #7 @100, tap H @200",
             "down T, up T, char h, char up h, char e, char up e, " + space + ", down H, up H"},
    TakeCase{"backspaceTakesTheWholeCompletion", "tap T @0, tap H @100, tap #7 @200, tap BS @300",
             "down T, up T, down H, up H, char e, char up e, " + space + ", down BACK, up BACK, down BACK, up BACK"},
    TakeCase{"blankWhileCtrlLatched", "tap Ctrl @0, tap #7 @100, tap Ctrl @800", "down LCONTROL, up LCONTROL"}),
    CaseName());
// clang-format on

struct ForgetCase {
    std::string name;
    std::string script;              // keys typed after "th"
    void (*forget)(PlatformWindow*); // what the system's side calls then, if anything
    std::string events;              // what the first word key types then
};

class Forgetting : public Words, public testing::WithParamInterface<ForgetCase> {};

TEST_P(Forgetting, LeavesTheWordKeysToSuggestAWholeWord)
{
    // A non-empty case script begins with a comma, so it simply continues the "th" script.
    run("tap T @0, tap H @100" + GetParam().script);
    if (GetParam().forget)
        GetParam().forget(fake::window());
    // While "th" is still known, #7 types only "e". Once the prefix is forgotten, #7 suggests
    // "the" for an empty prefix and types all three letters. In a private text field it types
    // nothing.
    EXPECT_EQ(typed("tap #7 @1000"), GetParam().events);
}

const std::string wholeWord = "char t, char up t, char h, char up h, char e, char up e, " + space;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Forgetting, testing::Values(
    ForgetCase{"nothing", "", nullptr, "char e, char up e, " + space},
    // The focus moved, a press outside the panel, a hardware key: the system's side calls this.
    ForgetCase{"focusClickOrHardwareKey", "", forgetTypedText, wholeWord},
    ForgetCase{"caretKey", ", tap Left @200", nullptr, wholeWord},
    ForgetCase{"shortcut", ", tap Ctrl @200, tap A @300", nullptr, wholeWord},
    ForgetCase{"passwordField", "", [](PlatformWindow* window) { setPrivateText(window, true); }, ""}),
    CaseName());
// clang-format on

} // namespace

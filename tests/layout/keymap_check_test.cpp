// plumtide-keymap check and convert: one fixture per finding, the panel line's window, each key's reach
// against a sweep of every pixel, the shipped layouts, and the round trip from UTF-8 text to a keymap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fake/fake_platform.h"
#include "support/word_model_bytes.h"
#include "support/tool_run.h"
#include "input/input.h"
#include "layout/default_layout.h"
#include "layout/keymap.h"
#include "layout/u16text.h"
#include "render/geometry.h"
#include "layout/keytable.h"

namespace {

// Runs the plumtide-keymap tool in-process through runTool over the fake platform's files,
// comparing its output, exit code and error text. Fixture files each yield a fixed list of
// findings, and panel lines written into fake files check the window-coverage findings. Random
// small layouts compare check's unreachable-key findings with a brute-force sweep over every panel
// pixel, after the same file is loaded as the keyboard would load it. The shipped layouts must
// check clean apart from two known keys, equal their converted UTF-8 sources and match their
// pictures. Convert is checked for its byte format, its round trip and its argument errors.
const std::string fixtures = PLUMTIDE_SOURCE_ROOT "/tests/fixtures/check/";
const std::string layouts = PLUMTIDE_SOURCE_ROOT "/layouts/";

// One fixture file name without its ".keymap" extension, and the findings check must print for it,
// in order.
struct CheckCase {
    const char* fixture;
    std::vector<std::string> findings; // "LINE: message", after the file name
};

// Test parameter names may hold only letters, digits and underscores, so a fixture such as
// "missing-comma" is named "missing_comma".
struct CaseName {
    std::string operator()(const testing::TestParamInfo<CheckCase>& param) const
    {
        std::string name = param.param.fixture;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    }
};

class KeymapCheck : public testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override { fake::reset(); }
};

TEST_P(KeymapCheck, ReportsEachFindingWithItsLine)
{
    // Check prints each finding after the path exactly as it was given, so the expected lines are
    // built from the same path.
    const std::string path = fixtures + GetParam().fixture + ".keymap";
    // runTool takes its arguments as UTF-16, as a command line would, so the UTF-8 path is
    // converted first.
    const ToolRun run = runTool({u"check", utf8ToUtf16(path)});
    std::string expected;
    for (const std::string& finding : GetParam().findings)
        expected += path + ":" + finding + "\n";
    EXPECT_EQ(run.out, expected);
    // Exit code 1 means at least one finding and 0 means none; err stays empty either way, because
    // findings go to standard output.
    EXPECT_EQ(run.exitCode, GetParam().findings.empty() ? 0 : 1);
    EXPECT_EQ(run.err, "");
}

// Shared by the expected findings below and by unreachableByCheck, which finds these findings in
// check's output by searching for this exact text.
const char* const unreachable =
    "can never be touched: earlier keys or the dock tab's hide area cover all of it, or it has no area on the panel";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Fixtures, KeymapCheck,
    testing::Values(
        CheckCase{"clean", {}},
        CheckCase{"missing-comma",
                  {"1: warning: key line abandoned at field 7 (shifted legend): no comma ends it, so the key is not "
                   "added"}},
        CheckCase{"trailing-text",
                  {"1: warning: key line abandoned at field 1 (x): text after the number (or no number at all), so "
                   "the key is not added"}},
        CheckCase{"bare-line-feed",
                  {"1: warning: key line abandoned at field 10 (Fn virtual key): bare line feed with no final comma "
                   "after the name, so the key is not added (end key lines with a comma, or use CRLF line ends)"}},
        CheckCase{"end-of-file",
                  {"1: warning: key line abandoned at field 10 (Fn virtual key): neither a comma nor a carriage "
                   "return after the name, so the key is not added"}},
        CheckCase{"unknown-names",
                  {"1: warning: virtual key \"vk_a\" is not a known name: the key sends virtual key 0 (did you mean "
                   "\"VK_A\"?)",
                   "1: warning: Fn virtual key \"VK_A \" is not a known name: the key sends virtual key 0 (did you "
                   "mean \"VK_A\"?)",
                   "2: warning: virtual key \"VK_SHIFT\" is not a known name: the key sends virtual key 0",
                   "2: warning: Fn virtual key is empty: the key sends virtual key 0"}},
        CheckCase{"characters",
                  {"2: warning: virtual key \"U+D800\" names no character (a surrogate, U+0000 or beyond U+10FFFF): "
                   "the key sends virtual key 0",
                   "2: warning: Fn virtual key \"U+110000\" names no character (a surrogate, U+0000 or beyond "
                   "U+10FFFF): the key sends virtual key 0",
                   "3: warning: virtual key \"U+0378\" is not an assigned Unicode character: the key types it, but "
                   "no font shows it",
                   "3: warning: Fn virtual key \"u+00E9\" is not a known name: the key sends virtual key 0",
                   "4: warning: virtual key \"U+0000\" names no character (a surrogate, U+0000 or beyond U+10FFFF): "
                   "the key sends virtual key 0",
                   "4: warning: Fn virtual key \"U+12\" is not a known name: the key sends virtual key 0"}},
        CheckCase{"byte-order-mark",
                  {"1: warning: the file starts with a byte-order mark, so its first line is ignored; save it "
                   "without one"}},
        CheckCase{"utf8",
                  {"1: warning: the file is not UTF-16LE text: every other byte should be zero for the ASCII "
                   "characters of a keymap (UTF-8? convert it with plumtide-keymap convert)"}},
        CheckCase{"kind-letter",
                  {"1: warning: kind \"@n\" is neither N nor F: the key keeps the kind its record already had"}},
        CheckCase{"label-cut",
                  {"1: warning: legend \"ABCDEFGHIJKLMNOPQ\" is longer than 15 UTF-16 units and is cut to 15"}},
        CheckCase{"number-wrap",
                  {"1: warning: y 70000 does not fit in 16 bits and wraps to 4464",
                   "1: warning: key 0 (\"A\") reaches off the 1024x600 panel",
                   std::string("1: warning: key 0 (\"A\") ") + unreachable}},
        CheckCase{"too-many-keys",
                  {"256: warning: more than 255 keys: this key line and every later one are ignored"}},
        CheckCase{"dock-side", {"1: warning: dock side 5 is not 0 (none) to 4 (left) and is ignored"}},
        CheckCase{"off-panel", {"1: warning: key 0 (\"A\") reaches off the 1024x600 panel"}},
        CheckCase{"covered", {std::string("2: warning: key 1 (\"B\") ") + unreachable}},
        CheckCase{"under-the-tab", {std::string("2: warning: key 0 (\"Hid\") ") + unreachable}},
        CheckCase{"far-point",
                  {"1: warning: key 0 (\"A\") reaches off the 1024x600 panel",
                   "1: warning: key 0 (\"A\") is turned around the hit test's far point (-1000, -1000)",
                   std::string("1: warning: key 0 (\"A\") ") + unreachable}},
        // A thin key across the panel is reached below the upper half's key, a thin one within that
        // half is not, keys of negative or no size never are, and a key around the far point is.
        CheckCase{"turned-shapes",
                  {"3: warning: key 1 (\"Thin\") reaches off the 1024x600 panel",
                   std::string("4: warning: key 2 (\"Hid\") ") + unreachable,
                   std::string("5: warning: key 3 (\"Neg\") ") + unreachable,
                   std::string("6: warning: key 4 (\"Zero\") ") + unreachable,
                   "7: warning: key 5 (\"Far\") reaches off the 1024x600 panel",
                   std::string("7: warning: key 5 (\"Far\") ") + unreachable,
                   "8: warning: key 6 (\"Big\") reaches off the 1024x600 panel",
                   "8: warning: key 6 (\"Big\") is turned around the hit test's far point (-1000, -1000)"}},
        // Terminal escapes, a carriage return, line and direction marks, a lone surrogate, the quotation
        // mark and backslash are escaped; printable non-ASCII text stays as it is.
        CheckCase{"control-characters",
                  {"1: warning: virtual key \"VK_\\u001B[2J\\u001B[31mA\" is not a known name: the key sends "
                   "virtual key 0",
                   "2: warning: virtual key \"VK_A\\u000Dcontrol-characters.keymap:9: error: forged\" is not a "
                   "known name: the key sends virtual key 0",
                   "3: warning: legend \"\\u202Eevil\\u2028x\\u0085y\\uD800z0123456789\" is longer than 15 "
                   "UTF-16 units and is cut to 15",
                   "4: warning: kind \"@\\u0007N\" is neither N nor F: the key keeps the kind its record already had",
                   "5: warning: virtual key \"VK_\u2192\" is not a known name: the key sends virtual key 0",
                   std::string("5: warning: key 4 (\"\\u2066\\u0022\\u005C\\uFEFF\\u007F\") ") + unreachable,
                   std::string("6: warning: key 5 (\"\u4E2D\U0001F600\") ") + unreachable}},
        // The last panel line sets the values, so the finding is on its line.
        CheckCase{"panel-line",
                  {"3: warning: the panel line makes the keyboard's window 1024 by -2147483033 pixels: it has no "
                   "area, so nothing of it shows"}}),
    CaseName());
// clang-format on

TEST(KeymapCheckFile, UnreadableFileExits2)
{
    // A missing file exits with 2 and puts its message on err only; check with no file argument
    // also exits with 2.
    fake::reset();
    const ToolRun run = runTool({u"check", u"C:\\missing.keymap"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot open"), std::string::npos);
    EXPECT_EQ(runTool({u"check"}).exitCode, 2);
}

struct PanelLineCase {
    std::string name;
    std::u16string line;
    std::string finding; // after "FILE:2: warning: ", or empty
};

// Only the pixel count varies between these findings, e.g. uncoveredPixels(12) for a tab with no
// depth, whose two bevel corners each leave 6 pixels uncovered.
std::string uncoveredPixels(long pixels)
{
    return "the panel line leaves " + std::to_string(pixels) +
           " of the panel's pixels outside the keyboard's window, where nothing is drawn and no touch reaches (the "
           "tab must be at least 4 pixels deep: its height when docked at the top or bottom, its width at a side)";
}

const char* const wrapped = "the panel line's tab values are so large that the keyboard's window size, place or "
                            "outline goes past 32 bits and wraps round, so the window is misplaced or misshapen";

class KeymapCheckPanelLine : public testing::TestWithParam<PanelLineCase> {
protected:
    void SetUp() override { fake::reset(); }
};

TEST_P(KeymapCheckPanelLine, ReportsAWindowThatDoesNotCoverTheScreen)
{
    fake::addFile(u"panel.keymap", fake::utf16le(u"@N,100,100,70,86,0,A,,,VK_A,VK_A\r\n" + GetParam().line + u"\r\n"));
    const ToolRun run = runTool({u"check", u"panel.keymap"});
    EXPECT_EQ(run.out, GetParam().finding.empty() ? "" : "panel.keymap:2: warning: " + GetParam().finding + "\n");
}

// A bevel corner of a tab with no depth cuts 6 pixel centres out of the panel: those of a right
// triangle with 4-pixel sides, less the 4 on its long side.
constexpr long BEVEL_CORNER = 6;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, KeymapCheckPanelLine,
    testing::Values(
        PanelLineCase{"defaults", u"TAG:1,500,80,60,", ""},
        PanelLineCase{"noDockIgnoresTheTab", u"TAG:0,-2147483648,-5,2147483647,", ""},
        PanelLineCase{"shallowTabBesideThePanel", u"TAG:1,5000,80,0,", ""},
        PanelLineCase{"tabAsDeepAsItsBevel", u"TAG:2,500,80,4,", ""},
        PanelLineCase{"tabWithNoDepth", u"TAG:1,500,80,0,", uncoveredPixels(2 * BEVEL_CORNER)},
        PanelLineCase{"tabCutIntoThePanel", u"TAG:2,500,80,-10,", uncoveredPixels(10 * 80 + 2 * BEVEL_CORNER)},
        PanelLineCase{"windowShorterThanThePanel", u"TAG:1,500,80,-50,", uncoveredPixels(50 * 1024 + 2 * BEVEL_CORNER)},
        PanelLineCase{"panelLeftOfTheWindow", u"TAG:3,200,-100,120,", uncoveredPixels(100 * 600 + 2 * BEVEL_CORNER)},
        PanelLineCase{"noHeight", u"TAG:1,500,80,-616,",
                      "the panel line makes the keyboard's window 1024 by 0 pixels: it has no area, so nothing of "
                      "it shows"},
        PanelLineCase{"widthWrapsNegative", u"TAG:4,0,-2147483648,10,",
                      "the panel line makes the keyboard's window -2147482624 by 616 pixels: it has no area, so "
                      "nothing of it shows"},
        PanelLineCase{"tabEndsAtTheLastNumber", u"TAG:1,2147483000,647,60,", ""},
        PanelLineCase{"tabEndPassesIt", u"TAG:1,2147483000,648,60,", wrapped},
        PanelLineCase{"sideTabPassesIt", u"TAG:3,2147483000,40,1000,", wrapped}),
    [](const testing::TestParamInfo<PanelLineCase>& param) { return param.param.name; });
// clang-format on

// The keys that no touch reaches, found the slow way from the loaded layout: every panel pixel in the
// keys' boxes goes to the first key whose box and shape hold it, unless the tab's hide area has it.
std::vector<int> unreachableBySweep()
{
    // Clears the window size and origin and recomputes the placement from the loaded panel layout,
    // so that panelToClient and tabAreaAt below use this layout's window.
    windowSize = {0, 0};
    windowOrigin = {0, 0};
    updateWindowPlacement();
    const int count = keyTable->count;
    std::vector<Rect> boxes;
    // Starts inverted, left and top past the panel and right and bottom at -1, so the first key's
    // box replaces it; with no keys, the sweep loops below run zero times.
    Rect all = {PANEL_WIDTH, PANEL_HEIGHT, -1, -1};
    for (int i = 0; i < count; ++i) {
        const KeyRecord& key = keyTable->keys[i];
        const KeyQuad quad = computeKeyQuad(key.centerX, key.centerY, key.width, key.height, key.angle);
        // Each key's box bounds its four turned corners; the sweep tests the box first, so
        // keyContainsPoint is asked only about pixels within those bounds.
        Rect box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (const Point& c : quad.corner)
            box = {std::min(box.left, c.x), std::min(box.top, c.y), std::max(box.right, c.x),
                   std::max(box.bottom, c.y)};
        boxes.push_back(box);
        all = {std::min(all.left, box.left), std::min(all.top, box.top), std::max(all.right, box.right),
               std::max(all.bottom, box.bottom)};
    }
    std::vector<bool> reached(count, false);
    // Visits only pixels that lie both on the panel and within the union of the boxes; for
    // example, a key whose corners span x from -20 to 50 is swept from x = 0 to 50.
    for (int y = std::max(all.top, 0); y <= std::min(all.bottom, PANEL_HEIGHT - 1); ++y) {
        for (int x = std::max(all.left, 0); x <= std::min(all.right, PANEL_WIDTH - 1); ++x) {
            // The tab test and the hit test both work in window client coordinates, so each panel
            // pixel is mapped first; a pixel in any tab area belongs to the tab and reaches no
            // key.
            const Point client = panelToClient({x, y});
            if (tabAreaAt(client.x, client.y) != TabArea::None)
                continue;
            // Keys are tried in table order and the first one that holds the pixel takes it, so a
            // key under an earlier one is reached only where it sticks out.
            for (int i = 0; i < count; ++i) {
                const Rect& box = boxes[i];
                if (box.left <= x && x <= box.right && box.top <= y && y <= box.bottom &&
                    keyContainsPoint(keyTable->keys[i], client.x, client.y)) {
                    reached[i] = true;
                    break;
                }
            }
        }
    }
    std::vector<int> untouched;
    for (int i = 0; i < count; ++i) {
        if (!reached[i])
            untouched.push_back(i);
    }
    return untouched;
}

// The keys that `check` says no touch reaches.
std::vector<int> unreachableByCheck(const std::string& out)
{
    std::vector<int> keys;
    // Each match is traced back to the nearest "key " before it, and the search resumes one
    // character past the match so each finding is counted once. The comparison with the sweep
    // relies on check reporting these findings in key order.
    for (size_t at = out.find(unreachable); at != std::string::npos; at = out.find(unreachable, at + 1)) {
        const size_t key = out.rfind("key ", at);
        // std::stoi reads the digits after "key " and stops at the space before the legend.
        keys.push_back(std::stoi(out.substr(key + 4)));
    }
    return keys;
}

// Small layouts of every kind of key, a few around the hit test's far point, under every dock side.
TEST(KeymapCheckReach, AgreesWithASweepOfEveryPixel)
{
    // A fixed seed makes every run build the same 250 layouts, so a failure can be reproduced from
    // the layout text it prints.
    std::mt19937 random(20261207);
    auto pick = [&random](int low, int high) {
        // Picks from low to high inclusive, e.g. pick(0, 4) gives one of 0, 1, 2, 3 or 4.
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    };
    for (int layout = 0; layout < 250; ++layout) {
        fake::reset();
        // The panel line has a dock side from 0 to 4 and three random tab values, the last of
        // which is the tab's height.
        std::string text = "TAG:" + std::to_string(pick(0, 4)) + "," + std::to_string(pick(-50, 1000)) + "," +
                           std::to_string(pick(0, 300)) + "," + std::to_string(pick(0, 300)) + ",\r\n";
        auto addKey = [&text](int x, int y, int width, int height, int angle) {
            // Every key line is Normal, labelled K, sends VK_A and ends in CRLF, so only the
            // geometry varies between keys.
            text += "@N," + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
                    std::to_string(height) + "," + std::to_string(angle) + ",K,,,VK_A,VK_A\r\n";
        };
        // Every 25th layout starts with a large turned key around the hit test's far point (-1000,
        // -1000), so the far-point finding and that key's reach are exercised too.
        if (layout % 25 == 0)
            addKey(pick(-1050, -950), pick(-1050, -950), pick(1600, 2000), pick(1600, 2000), pick(1, 899));
        const int left = pick(-60, 1000);
        const int top = pick(-60, 560);
        // Between two and six keys are placed within 100 by 80 pixels of a random corner, some
        // partly off the panel, so they often overlap and cover one another.
        for (int keys = pick(2, 6); keys > 0; --keys) {
            const int x = left + pick(0, 100);
            const int y = top + pick(0, 80);
            switch (pick(0, 4)) {
            case 0: // upright, possibly of no or negative size
                addKey(x, y, pick(-10, 90), pick(-10, 90), 0);
                break;
            case 1: // turned
                addKey(x, y, pick(0, 90), pick(0, 90), pick(-3600, 3600));
                break;
            case 2: // thin, near the diagonals
                // The angle lands within 2 of a multiple of 450, from -1800 to 1800.
                addKey(x, y, pick(20, 120), pick(0, 3), 450 * pick(-4, 4) + pick(-2, 2));
                break;
            case 3: // a few pixels
                addKey(x, y, pick(0, 4), pick(0, 4), pick(-900, 900));
                break;
            default: // turned, of negative size
                addKey(x, y, pick(-90, 0), pick(-90, 0), pick(-3600, 3600));
                break;
            }
        }
        fake::addFile(u"random.keymap", fake::utf16le(utf8ToUtf16(text)));
        // Check runs on the file first; the key table is then zeroed and the panel layout reset,
        // so that loadKeymap fills both from this file alone.
        const ToolRun run = runTool({u"check", u"random.keymap"});
        std::memset(keyTable, 0, sizeof(KeyTable));
        panelLayout = PANEL_LAYOUT_DEFAULTS;
        ASSERT_TRUE(loadKeymap(u"random.keymap"));
        // On a mismatch the layout's text is printed, so the failing case can be run again by
        // hand.
        ASSERT_EQ(unreachableByCheck(run.out), unreachableBySweep()) << text;
    }
}

// Every shipped layout is free of findings, but the built-in one (and the built-in one with word
// keys), whose "[" and "]" lie under "T" and "Y" as they do in the keyboard itself. The word model
// lies beside the keymap as it does beside the program.
TEST(ShippedLayouts, CheckCleanAndMatchTheirSources)
{
    fake::reset();
    fake::addFile(utf8ToUtf16(layouts + "english.words"), wordModelBytes({{"word", 1}}));
    for (const char* name :
         {"builtin", "full-bottom", "split-right", "keys-bottom", "builtin-words", "french", "german"}) {
        const std::string keymap = layouts + name + ".keymap";
        const ToolRun run = runTool({u"check", utf8ToUtf16(keymap)});
        if (std::string(name) == "builtin" || std::string(name) == "builtin-words") {
            // The two findings are on consecutive lines, 67 and 68 in builtin and two lines later
            // in builtin-words, and name keys 60 and 61 in both.
            const int line = std::string(name) == "builtin" ? 67 : 69;
            EXPECT_EQ(run.out, keymap + ":" + std::to_string(line) + ": warning: key 60 (\"[\") " + unreachable + "\n" +
                                   keymap + ":" + std::to_string(line + 1) + ": warning: key 61 (\"]\") " +
                                   unreachable + "\n");
        } else {
            EXPECT_EQ(run.out, "") << name;
            EXPECT_EQ(run.exitCode, 0) << name;
        }
        // Each keymap is its UTF-8 source converted.
        const ToolRun converted = runTool({u"convert", utf8ToUtf16(layouts + name + ".txt"), u"-o", u"-"});
        // With "-o -", convert writes to standard output, so its bytes are compared with the
        // shipped keymap file byte for byte.
        EXPECT_EQ(converted.exitCode, 0);
        EXPECT_TRUE(converted.out == readFile(keymap)) << name << ".keymap is not its .txt converted";
        // And the picture in the README is the layout as it stands (builtin.svg shows the keyboard's
        // own built-in layout, comma legend included, and is checked with the render command).
        // The French and German ones as their users see them, with their layouts' legends.
        if (std::string(name) != "builtin") {
            std::vector<std::u16string> args = {u"render", utf8ToUtf16(keymap), u"-o", u"-"};
            // Only the French and German layouts pass --layout, with fr or de chosen by the name's
            // first letter.
            if (std::string(name) == "french" || std::string(name) == "german")
                args.insert(args.end(), {u"--layout", name[0] == 'f' ? u"fr" : u"de"});
            const ToolRun picture = runTool(args);
            EXPECT_TRUE(picture.out == readFile(layouts + name + ".svg")) << name << ".svg is out of date";
        }
    }
}

class KeymapConvert : public testing::Test {
protected:
    void SetUp() override
    {
        fake::reset();
        // Each convert test starts from the built-in layout, and TearDown frees the key table that
        // loadKeymap filled.
        ASSERT_TRUE(resetLayout());
    }
    void TearDown() override { freeKeyTable(); }

    // Converts UTF-8 `text` and loads the result as the keyboard would.
    static bool convertAndLoad(const std::string& text)
    {
        // Returns false if convert fails; otherwise its output becomes a keymap file that is
        // loaded, after which the keys and panel layout are read from the globals.
        fake::addFile(u"layout.txt", text);
        const ToolRun run = runTool({u"convert", u"layout.txt", u"-o", u"-"});
        if (run.exitCode != 0)
            return false;
        fake::addFile(u"layout.keymap", run.out);
        return loadKeymap(u"layout.keymap");
    }
};

TEST_F(KeymapConvert, MakesCrlfUtf16WithoutAByteOrderMark)
{
    // The input starts with a UTF-8 byte-order mark, mixes LF and CRLF line ends, and has no line
    // end after its last line.
    fake::addFile(u"in.txt", "\xEF\xBB\xBF@N,1,2,3,4,5,\xE2\x86\x90,,,VK_LEFT,VK_HOME\nTAG:2,\r\nOPT:Panel=keys\nlast");
    const ToolRun run = runTool({u"convert", u"in.txt", u"-o", u"-"});
    EXPECT_EQ(run.exitCode, 0);
    // The output drops the mark, ends every line in CRLF (the last one included) and is UTF-16LE
    // with no mark of its own; the arrow is a single UTF-16 unit.
    EXPECT_EQ(run.out, fake::utf16le(u"@N,1,2,3,4,5,\u2190,,,VK_LEFT,VK_HOME\r\nTAG:2,\r\nOPT:Panel=keys\r\nlast\r\n"));
}

TEST_F(KeymapConvert, RoundTripGivesTheKeysWritten)
{
    ASSERT_TRUE(convertAndLoad("TAG:4,100,40,90,\n"
                               "@N,78,88,70,86,0,Esc,,,VK_ESCAPE,VK_ESCAPE\n"
                               "@F,152,88,70,86,-150,\xE2\x87\xA7,,Fn,VK_LSHIFT,VK_FN"));
    // The source's last line has no line end; a count of 2 shows that convert supplied one, since
    // a key line without it would be abandoned, as the end-of-file fixture shows.
    ASSERT_EQ(keyTable->count, 2) << "the last line got its line end";
    EXPECT_EQ(panelLayout.dockSide, DockSide::Left);
    EXPECT_EQ(panelLayout.tabHeight, 90);
    EXPECT_EQ(std::u16string(keyTable->keys[1].label), u"\u21E7");
    EXPECT_EQ(keyTable->keys[1].kind, KeyKind::Latching);
    EXPECT_EQ(keyTable->keys[1].angle, -150);
    // fnVk comes from the last field, VK_FN, and kind F loads as Latching.
    EXPECT_EQ(keyTable->keys[1].fnVk, 0x3B);
}

TEST_F(KeymapConvert, BuiltInSourceLoadsToTheBuiltInRecords)
{
    ASSERT_TRUE(convertAndLoad(readFile(layouts + "builtin.txt")));
    ASSERT_EQ(keyTable->count, DEFAULT_LAYOUT_KEYS);
    for (int i = 0; i < DEFAULT_LAYOUT_KEYS; ++i) {
        if (i == 47)
            continue; // a legend cannot hold the comma: the file writes U+201A
        // Whole records are compared byte for byte, so any field that differs from DefaultLayout
        // fails that key.
        EXPECT_EQ(std::memcmp(&keyTable->keys[i], &DefaultLayout[i], sizeof(KeyRecord)), 0) << "key " << i;
    }
}

TEST_F(KeymapConvert, BadArgumentsAndUnreadableInputExit2)
{
    // Convert needs -o followed by an output, so a missing or unknown option exits with 2, as does
    // an unreadable input, whose message says it cannot read the file.
    EXPECT_EQ(runTool({u"convert", u"in.txt"}).exitCode, 2);
    EXPECT_EQ(runTool({u"convert", u"in.txt", u"-x", u"out"}).exitCode, 2);
    const ToolRun missing = runTool({u"convert", u"C:\\missing.txt", u"-o", u"-"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

} // namespace

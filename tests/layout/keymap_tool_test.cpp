// plumtide-keymap dump, which prints what start-up would use as JSON, and every command's exit when its
// output cannot be written.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "fake/fake_platform.h"
#include "support/tool_run.h"
#include "keymap-tool/keymap_tool.h"

namespace {

// These are the options as dumped when no OPT: line applies. Transparency, Style and Words print
// null while unset; the other options print their default number or name.
const std::string defaultOptions =
    "\"options\": {\"Transparency\": null, \"Style\": null, \"Visible\": 1, \"Panel\": \"full\", \"AutoShow\": 0, "
    "\"HoverTime\": 0, \"Scan\": 0, \"ScanTime\": 1000, \"ScanKey\": \"VK_SPACE\", \"Words\": null, \"Learn\": 1, "
    "\"Legends\": \"keymap\", \"Keys\": \"code\"}, ";

class KeymapTool : public testing::Test {
protected:
    // Resets the fake platform before each test so each test starts from only the files it adds.
    void SetUp() override { fake::reset(); }
};

TEST_F(KeymapTool, DumpsTheWorkedExample)
{
    // The file is UTF-16LE with CRLF line ends. TAG: gives dock side, tab offset, tab width and
    // tab height in order, and the OPT: lines override defaults, with Words losing its spaces.
    // Each @ line gives kind, centre, size, angle, three labels, and the key names for the plain
    // and Fn layers.
    fake::addFile(u"example.keymap", fake::utf16le(u"TAG:3,200,40,120,\r\n"
                                                   u"OPT:Transparency=80\r\nOPT:Panel=keys\r\nOPT:AutoShow=touch\r\n"
                                                   u"OPT:ScanKey=VK_F12\r\nOPT:Words= my.words \r\nOPT:Learn=0\r\n"
                                                   u"OPT:Legends=layout\r\n"
                                                   u"@N,78,88,70,86,0,Esc,,,VK_ESCAPE,VK_ESCAPE\r\n"
                                                   u"@F,152,88,70,86,-150,Fn,,,VK_FN,VK_FN\r\n"
                                                   u"@N,226,88,70,86,0,,,,VK_WORD1,VK_WORD5\r\n"
                                                   u"@N,300,88,70,86,0,,,,U+00E9,U+1F600\r\n"));
    // runTool returns the exit code and both output streams as text, which the checks below
    // compare.
    ToolRun run = runTool({u"dump", u"example.keymap"});
    EXPECT_EQ(run.exitCode, 0);
    // Traced through the expected text: @N gives kind 0 and @F kind 1, and the angle -150 is kept
    // as written. VK_ESCAPE becomes 27, and VK_WORD1 and VK_WORD5 become 60 and 64. A U+ key takes
    // its label from the code point, U+1F600 as the surrogate pair D83D DE00, and keeps the
    // written forms under character and fnCharacter.
    EXPECT_EQ(
        run.out,
        "{\"loaded\": true, \"panel\": {\"dockSide\": 3, \"tabOffset\": 200, \"tabWidth\": 40, \"tabHeight\": 120}, "
        "\"options\": {\"Transparency\": 80, \"Style\": null, \"Visible\": 1, \"Panel\": \"keys\", \"AutoShow\": "
        "\"touch\", \"HoverTime\": 0, \"Scan\": 0, \"ScanTime\": 1000, \"ScanKey\": \"VK_F12\", "
        "\"Words\": \"my.words\", \"Learn\": 0, \"Legends\": \"layout\", \"Keys\": \"code\"}, "
        "\"count\": 4, "
        "\"keys\": [\n"
        "  {\"kind\": 0, \"centerX\": 78, \"centerY\": 88, \"width\": 70, \"height\": 86, \"angle\": 0, "
        "\"label\": \"Esc\", \"shiftLabel\": \"\", \"fnLabel\": \"\", \"vk\": 27, \"fnVk\": 27},\n"
        "  {\"kind\": 1, \"centerX\": 152, \"centerY\": 88, \"width\": 70, \"height\": 86, \"angle\": -150, "
        "\"label\": \"Fn\", \"shiftLabel\": \"\", \"fnLabel\": \"\", \"vk\": 59, \"fnVk\": 59},\n"
        "  {\"kind\": 0, \"centerX\": 226, \"centerY\": 88, \"width\": 70, \"height\": 86, \"angle\": 0, "
        "\"label\": \"\", \"shiftLabel\": \"\", \"fnLabel\": \"\", \"vk\": 60, \"fnVk\": 64},\n"
        "  {\"kind\": 0, \"centerX\": 300, \"centerY\": 88, \"width\": 70, \"height\": 86, \"angle\": 0, "
        "\"label\": \"\\u00E9\", \"shiftLabel\": \"\", \"fnLabel\": \"\\uD83D\\uDE00\", \"vk\": 231, \"fnVk\": 231, "
        "\"character\": \"U+00E9\", \"fnCharacter\": \"U+1F600\"}\n"
        "]}\n");
}

TEST_F(KeymapTool, EscapesEverythingOutsidePrintableAscii)
{
    // The label field holds a quote, a backslash and a left arrow. The shift label holds fourteen
    // a's and one emoji, sixteen UTF-16 units, and the Fn label is a tab.
    fake::addFile(u"labels.keymap",
                  fake::utf16le(u"@N,0,0,0,0,0,\"\\\u2190,aaaaaaaaaaaaaa\U0001F600,\t,VK_A,VK_A\r\n"));
    ToolRun run = runTool({u"dump", u"labels.keymap"});
    EXPECT_NE(run.out.find("\"label\": \"\\u0022\\u005C\\u2190\""), std::string::npos) << run.out;
    // The shift label ends after the high surrogate, so it is cut at fifteen UTF-16 units and the
    // pair is split.
    EXPECT_NE(run.out.find("\"shiftLabel\": \"aaaaaaaaaaaaaa\\uD83D\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"fnLabel\": \"\\u0009\""), std::string::npos) << run.out;
}

TEST_F(KeymapTool, FallsBackToTheBuiltInLayoutLikeStartUp)
{
    // Neither a missing argument nor a file that does not exist is an error. Both print loaded
    // false with the built-in panel, default options and 66 keys.
    for (const std::vector<std::u16string>& args :
         {std::vector<std::u16string>{u"dump"}, std::vector<std::u16string>{u"dump", u"C:\\missing.keymap"}}) {
        ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 0);
        // rfind starting at position 0 can only match there, so this checks only that the output
        // begins with this prefix; the 66 keys themselves go unchecked.
        EXPECT_EQ(run.out.rfind("{\"loaded\": false, \"panel\": {\"dockSide\": 1, \"tabOffset\": 500, "
                                "\"tabWidth\": 80, \"tabHeight\": 60}, " +
                                    defaultOptions + "\"count\": 66, ",
                                0),
                  0u)
            << run.out;
    }
}

TEST_F(KeymapTool, EmptyFileDumpsNoKeys)
{
    // An empty file still counts as loaded, unlike a missing one. It keeps the built-in panel and
    // default options but yields no keys.
    fake::addFile(u"empty.keymap", "");
    ToolRun run = runTool({u"dump", u"empty.keymap"});
    EXPECT_EQ(run.out, "{\"loaded\": true, \"panel\": {\"dockSide\": 1, \"tabOffset\": 500, \"tabWidth\": 80, "
                       "\"tabHeight\": 60}, " +
                           defaultOptions + "\"count\": 0, \"keys\": []}\n");
}

TEST_F(KeymapTool, BadArgumentsPrintUsageAndExit2)
{
    // Covers no command, an unknown command, and dump given two files.
    for (const std::vector<std::u16string>& args :
         {std::vector<std::u16string>{}, std::vector<std::u16string>{u"frobnicate"},
          std::vector<std::u16string>{u"dump", u"a", u"b"}}) {
        ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 2);
        // Usage goes only to the error stream, so standard output stays empty.
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

// Describes one command run against output that cannot be written: its arguments, the exit code it
// must return and the exact error text.
struct LostOutputCase {
    std::string name;
    std::vector<std::u16string> args;
    int exitCode;
    std::string err;
};

class KeymapToolLostOutput : public testing::TestWithParam<LostOutputCase> {
protected:
    void SetUp() override { fake::reset(); }
};

// Every write to a stream opened for reading fails, here and under Wine alike.
TEST_P(KeymapToolLostOutput, ExitsWith2WhenAnythingIsLost)
{
    // ASSERT stops the case at once if the fixture path does not open.
    std::FILE* out = std::fopen(PLUMTIDE_SOURCE_ROOT "/tests/fixtures/check/clean.keymap", "rb");
    ASSERT_NE(out, nullptr);
    // err is a real temporary file, so readAll can return everything the command reported.
    std::FILE* err = std::tmpfile();
    // runKeymapTool is called directly with the two streams, rather than through runTool, so out
    // can be the stream whose writes fail.
    const int code = runKeymapTool(GetParam().args, out, err);
    // Only out is closed here; err stays open for readAll.
    std::fclose(out);
    EXPECT_EQ(code, GetParam().exitCode);
    EXPECT_EQ(readAll(err), GetParam().err);
}

// check reports nothing for clean.keymap and reports findings for covered.keymap, which decides
// whether check has anything to write.
const std::u16string clean = utf8ToUtf16(PLUMTIDE_SOURCE_ROOT "/tests/fixtures/check/clean.keymap");
const std::u16string covered = utf8ToUtf16(PLUMTIDE_SOURCE_ROOT "/tests/fixtures/check/covered.keymap");
// dump, hit and check with findings all report this same line; render with -o - names its output
// "-" instead.
const std::string lost = "plumtide-keymap: cannot write the standard output\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Commands, KeymapToolLostOutput,
    testing::Values(LostOutputCase{"dump", {u"dump", clean}, 2, lost},
                    LostOutputCase{"hit", {u"hit", clean, u"100", u"100"}, 2, lost},
                    LostOutputCase{"checkFindings", {u"check", covered}, 2, lost},
                    // Nothing to write, so nothing is lost.
                    LostOutputCase{"checkClean", {u"check", clean}, 0, ""},
                    LostOutputCase{"render", {u"render", clean, u"-o", u"-"}, 2, "plumtide-keymap: cannot write -\n"}),
    CaseName());
// clang-format on

} // namespace

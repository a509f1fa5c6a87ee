// The tool name has one limit, the one of its TOOLNO/ statement: the
// dialogue, the batch form and the files dropped on the program all write
// its first tool_name_limit characters, however long the name typed or
// given, and --help states that limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clfile/statement_texts.h"
#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

// `length` characters with commas and slashes among them, each position
// told apart, so that a cut anywhere else shows.
std::string tool_of(std::size_t length)
{
    const std::string cycle = "T/5,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string tool;
    for (std::size_t i = 0; i < length; ++i) tool += cycle[i % cycle.size()];
    return tool;
}

struct ToolNameCase {
    const char* name;
    std::size_t length;
};

class ToolNames : public ::testing::TestWithParam<ToolNameCase> {};

const std::string program = "X100\n";

std::string file_with_tool(const std::string& tool)
{
    return cl_opening(tool, "1.00,2.00,3.00") + "      GOTO/2.00,2.00,3.00\r\n" + cl_end;
}

std::string kept(const std::string& tool) { return tool.substr(0, tool_name_limit); }

TEST_P(ToolNames, TheDialogueKeepsTheLimit)
{
    const std::string tool = tool_of(GetParam().length);
    ScratchDir dir;
    dir.write("P.TXT", program);
    EXPECT_EQ(run_binary(dir.path, "P.TXT 2 " + tool + " 1 2 3\n").exit_status, 0);
    EXPECT_EQ(dir.read("P_t.dat"), file_with_tool(kept(tool)));
}

TEST_P(ToolNames, TheBatchFormKeepsTheLimit)
{
    const std::string tool = tool_of(GetParam().length);
    ScratchDir dir;
    dir.write("P.TXT", program);
    EXPECT_EQ(run_command(dir.path, {"-c", "H55", "-t", tool, "-s", "1,2,3", "P.TXT"}).exit_status, 0);
    EXPECT_EQ(dir.read("P_t.dat"), file_with_tool(kept(tool)));
}

TEST_P(ToolNames, DroppedFilesKeepTheLimit)
{
    const std::string tool = tool_of(GetParam().length);
    ScratchDir dir;
    dir.write("P.TXT", program);
    PtyOptions options;
    options.args = {"P.TXT"};
    options.environment = {"LANG=C.UTF-8"};
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, asks_controller)) << run.shown;
    pty_type(run, "2\n");
    ASSERT_TRUE(pty_wait_for(run, asks_tool)) << run.shown;
    pty_type(run, tool + "\n");
    ASSERT_TRUE(pty_wait_for(run, "x=")) << run.shown;
    pty_type(run, "1 2 3\n");
    ASSERT_TRUE(pty_wait_for(run, "клавишу!\n")) << run.shown;
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(dir.read("P_t.dat"), file_with_tool(kept(tool)));
}

// Up to the limit, at it, just past it, and past the dialogue's room for
// the typed word (four bytes a character).
INSTANTIATE_TEST_SUITE_P(Lengths, ToolNames,
                         ::testing::Values(ToolNameCase{"one", 1},
                                           ToolNameCase{"one_below_the_limit", tool_name_limit - 1},
                                           ToolNameCase{"at_the_limit", tool_name_limit},
                                           ToolNameCase{"one_beyond_the_limit", tool_name_limit + 1},
                                           ToolNameCase{"of_45_characters", 45},
                                           ToolNameCase{"filling_the_typed_room", 4 * (tool_name_limit + 1) - 1},
                                           ToolNameCase{"beyond_the_typed_room", 4 * (tool_name_limit + 1)},
                                           ToolNameCase{"of_300_characters", 300}),
                         case_name<ToolNameCase>);

TEST(ToolNameHelp, StatesTheLimitOfTheFile)
{
    ScratchDir dir;
    const CommandRun help = run_command(dir.path, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.out.find("(up to " + std::to_string(tool_name_limit) + " characters)"), std::string::npos)
        << help.out;
}

} // namespace

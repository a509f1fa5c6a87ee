// clview --program reads the cutter-location file on a thread of its own
// while it converts the part program, where a second core is there; on one
// core, or when the system refuses the thread, it reads the file as the
// comparison asks for it. The three ways give the same report, byte for
// byte: files long enough that the reading thread runs many batches ahead,
// with a difference or a fault far into the file, and a check stopped early.
#include <sched.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

// Some 9000 statements: straight moves, feeds and arcs of many points.
std::string long_program()
{
    std::string program = "G01 X100 Y50 F500\n";
    for (int i = 0; i < 600; ++i) {
        program += "G01 X" + std::to_string(37 + i % 11) + " Y-" + std::to_string(i % 23) + "\n";
        program += "G02 X1500 Y1500 I1500\n";
        if (i % 50 == 0) program += "G01 X1 F" + std::to_string(400 + i) + "\n";
    }
    return program;
}

// The first processor this process may run on, as taskset names it: a
// container may leave processor 0 out.
std::string first_usable_cpu()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set)) return std::to_string(cpu);
        }
    }
    return "0";
}

// The file with its line `line` (1-based) put in place of the one there.
std::string with_line(const std::string& file, std::size_t line, const std::string& text)
{
    std::size_t begin = 0;
    for (std::size_t k = 1; k < line; ++k) begin = file.find('\n', begin) + 1;
    const std::size_t end = file.find('\n', begin);
    return file.substr(0, begin) + text + "\r" + file.substr(end);
}

struct AheadCase {
    const char* name;
    std::size_t line;                 // the file's line replaced, 0: none
    const char* text;                 // in its place
    std::vector<std::string> options; // before --program
};

class ClviewReadAhead : public ::testing::TestWithParam<AheadCase> {};

TEST_P(ClviewReadAhead, ReportsAlikeOnOneCoreAndWithoutAThread)
{
    const AheadCase& c = GetParam();
    if (testing_windows_build_of(CLVIEW_BINARY)) GTEST_SKIP() << "the cores and limits of a Linux process";
    ScratchDir dir;
    dir.write("P.TXT", long_program());
    ASSERT_EQ(run_command(dir.path, {"-c", "H33", "-t", "T5", "-s", "0,0,0", "P.TXT"}).exit_status, 0);
    std::string file = dir.read("P_t.dat");
    ASSERT_GT(std::count(file.begin(), file.end(), '\n'), 8000);
    if (c.line != 0) dir.write("P_t.dat", with_line(file, c.line, c.text));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--program", "P.TXT", "P_t.dat"});

    const CommandRun expected = run_command(dir.path, args, "", CLVIEW_BINARY);
    EXPECT_LE(expected.exit_status, 3) << expected.err;
    EXPECT_NE(expected.out + expected.err, "");

    // One core: no thread is started.
    if (std::filesystem::exists("/usr/bin/taskset")) {
        std::vector<std::string> pinned = {"-c", first_usable_cpu(), CLVIEW_BINARY};
        pinned.insert(pinned.end(), args.begin(), args.end());
        const CommandRun run = run_command(dir.path, pinned, "", "/usr/bin/taskset");
        EXPECT_EQ(run.exit_status, expected.exit_status) << run.err;
        EXPECT_EQ(run.out, expected.out);
        EXPECT_EQ(run.err, expected.err);
    }

    // The thread refused: clview is nobody's one process.
    if (::geteuid() != 0 || !std::filesystem::exists("/usr/bin/prlimit") ||
        !std::filesystem::exists("/usr/bin/setpriv"))
        return;
    std::filesystem::permissions(dir.path, std::filesystem::perms::all);
    std::vector<std::string> limited = {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/prlimit"};
    const char* binary = "/usr/bin/setpriv";
    without_leak_check_thread(limited, binary);
    limited.insert(limited.end(), {"--nproc=1", CLVIEW_BINARY});
    limited.insert(limited.end(), args.begin(), args.end());
    const CommandRun run = run_command(dir.path, limited, "", binary);
    EXPECT_EQ(run.exit_status, expected.exit_status) << run.err;
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, expected.err);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ClviewReadAhead,
    ::testing::Values(AheadCase{"the_file_of_the_program", 0, "", {}},
                      AheadCase{"controller_given", 0, "", {"--controller", "H33"}},
                      // Found far behind the batches read ahead; the other controller stops early.
                      AheadCase{"a_point_moved_far_in", 7000, "      GOTO/1.00,2.00,0.00", {}},
                      AheadCase{"a_fault_far_in", 7000, "      GOTO/1.00,2.00", {}},
                      // The first difference is on the fourth line: the reading thread is stopped at once.
                      AheadCase{"another_feed_at_once", 4, "      FEDRAT/7.0", {"--controller", "H55"}}),
    case_name<AheadCase>);

} // namespace

// Memory that runs out: each of the three programs, under an address-space
// limit just below what its run needs, ends with status 1 and a line that
// names the file it was working on, never by std::terminate; the batch form
// converts the other files, and no temporary file is left, an earlier output
// kept as it was.
//
// The limit is found for each run by halving: the least under which the run
// does what it does without a limit, then a little less.
#include <sched.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "driver/run_conversion.h"
#include "record/console_texts.h"
#include "support/cp866_text.h"
#include "support/memory_run.h"
#include "support/run_binary.h"

namespace {

bool limits_unavailable(std::string& why)
{
    if (testing_windows_build()) {
        why = "the limits of a Linux process";
        return true;
    }
#ifdef NC2CL_SANITIZED
    why = "AddressSanitizer needs more address space than the limit leaves";
    return true;
#endif
    if (!std::filesystem::exists("/usr/bin/prlimit")) {
        why = "prlimit (util-linux) sets the limit";
        return true;
    }
    return false;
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

// `binary` under the limit; `one_core`: pinned to one processor besides.
// Stacks of 256 KiB: a thread of the batch form then starts under every
// limit tried, so that less memory never takes another road.
CommandRun run_limited(const ScratchDir& dir, long bytes, const char* binary, const std::vector<std::string>& args,
                       std::string_view input = "", bool one_core = false)
{
    std::vector<std::string> limited = {"--stack=262144", "--as=" + std::to_string(bytes), binary};
    limited.insert(limited.end(), args.begin(), args.end());
    if (!one_core) return run_command(dir.path, limited, input, "/usr/bin/prlimit");
    limited.insert(limited.begin(), {"-c", first_usable_cpu(), "/usr/bin/prlimit"});
    return run_command(dir.path, limited, input, "/usr/bin/taskset");
}

// A long text shortened for a failure message.
std::string shortened(const std::string& text)
{
    return text.size() <= 300 ? text : text.substr(0, 300) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The least address space, to 4 KiB, under which `passes` holds.
long least_limit(const std::function<bool(long)>& passes)
{
    long low = 1L << 20;  // not even the loader fits
    long high = 1L << 30; // far more than any run here needs
    EXPECT_TRUE(passes(high)) << "the run fails even with 1 GiB";
    while (high - low > 4096) {
        const long middle = low + (high - low) / 2;
        (passes(middle) ? high : low) = middle;
    }
    return high;
}

// Every file a run left but the ones it was given.
std::vector<std::string> left_behind(const ScratchDir& dir, const std::vector<std::string>& given)
{
    std::vector<std::string> left;
    for (const std::string& name : dir.names()) {
        bool known = false;
        for (const std::string& g : given) known = known || g == name;
        if (!known) left.push_back(name);
    }
    return left;
}

const std::vector<std::string> answers = {"-c", "H55", "-t", "T5", "-s", "0,0,0", "-j", "1"};

// A name of 60000 bytes (the arguments may take a quarter of the stack):
// refused as too long, but only after copies of it have taken some 180 KB,
// more than any other file of the run needs.
const std::string long_name(60000, 'L');

TEST(OutOfMemory, TheBatchFormReportsTheFileAndConvertsTheOthers)
{
    std::string why;
    if (limits_unavailable(why)) GTEST_SKIP() << why;
    std::vector<std::string> args = answers;
    args.insert(args.end(), {"A.TXT", long_name, "B.TXT"});
    ScratchDir reference;
    reference.write("A.TXT", "G01 X100 F100\n");
    reference.write("B.TXT", "G03 X-500 Y500 I500\n");
    const CommandRun expected = run_command(reference.path, args);
    ASSERT_EQ(expected.exit_status, 1) << expected.err; // the long name

    ScratchDir dir;
    dir.write("A.TXT", "G01 X100 F100\n");
    dir.write("B.TXT", "G03 X-500 Y500 I500\n");
    const long least = least_limit([&](long bytes) {
        const CommandRun run = run_limited(dir, bytes, NC2CL_BINARY, args);
        return run.exit_status == expected.exit_status && run.out == expected.out && run.err == expected.err;
    });
    std::filesystem::remove(dir.path / "A_t.dat");
    std::filesystem::remove(dir.path / "B_t.dat");
    dir.write("B_t.dat", "EARLIER\n");

    const CommandRun run = run_limited(dir, least - 8192, NC2CL_BINARY, args);
    EXPECT_EQ(run.exit_status, 1) << shortened(run.err);
    // The file's line, then the line of totals of the three.
    const std::string told = "nc2cl: memory ran out while converting " + long_name + "; it was not converted\n";
    EXPECT_EQ(run.err.compare(0, told.size(), told), 0) << shortened(run.err);
    EXPECT_EQ(run.err.substr(std::min(told.size(), run.err.size())).rfind(cp866("Итого файлов: 3; "), 0), 0u)
        << shortened(run.err);
    // The other files' lines as always, in the order given.
    EXPECT_NE(run.out.find("A_t.dat"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("B_t.dat"), std::string::npos) << run.out;
    EXPECT_LT(run.out.find("A_t.dat"), run.out.find("B_t.dat"));
    EXPECT_EQ(dir.read("A_t.dat"), reference.read("A_t.dat"));
    EXPECT_EQ(dir.read("B_t.dat"), reference.read("B_t.dat"));
    EXPECT_EQ(left_behind(dir, {"A.TXT", "B.TXT", "A_t.dat", "B_t.dat"}), std::vector<std::string>{});
}

TEST(OutOfMemory, TheDialogueSaysSoAndLeavesTheEarlierFile)
{
    std::string why;
    if (limits_unavailable(why)) GTEST_SKIP() << why;
    ScratchDir dir;
    dir.write("P.TXT", "G01 X100 F100\nG03 X-500 Y500 I500\n");
    const std::string replies = "P.TXT 2 T5 0 0 0\n";
    const long least = least_limit([&](long bytes) {
        dir.write("P_t.dat", "EARLIER\n");
        return run_limited(dir, bytes, NC2CL_BINARY, {}, replies).exit_status == 0;
    });
    dir.write("P_t.dat", "EARLIER\n");

    const CommandRun run = run_limited(dir, least - 4096, NC2CL_BINARY, {}, replies);
    EXPECT_EQ(run.exit_status, 1) << run.err;
    EXPECT_EQ(run.err.rfind("nc2cl: memory ran out", 0), 0u) << run.err;
    EXPECT_EQ(dir.read("P_t.dat"), "EARLIER\n");
    EXPECT_EQ(left_behind(dir, {"P.TXT", "P_t.dat"}), std::vector<std::string>{});
}

// Arcs across an axis, each split: the repair's list grows with the program.
std::string arcs_to_split(int blocks)
{
    std::string program;
    for (int i = 0; i < blocks; ++i) program += "G03 X-3500 Y500 I2000 J1500\nG01 X3500 Y-500\n";
    return program;
}

TEST(OutOfMemory, NcsplitNamesTheProgramAndWritesNothing)
{
    std::string why;
    if (limits_unavailable(why)) GTEST_SKIP() << why;
    ScratchDir dir;
    dir.write("PART.TXT", arcs_to_split(20000));
    const std::vector<std::string> args = {"-f", "PART.TXT", "FIXED.TXT"};
    const long least =
        least_limit([&](long bytes) { return run_limited(dir, bytes, NCSPLIT_BINARY, args).exit_status == 0; });
    dir.write("FIXED.TXT", "EARLIER\n");

    const CommandRun run = run_limited(dir, least - 64 * 1024, NCSPLIT_BINARY, args);
    EXPECT_EQ(run.exit_status, 1) << run.err.substr(0, 2000);
    const std::string told = "ncsplit: memory ran out while repairing PART.TXT; nothing was written\n";
    ASSERT_GE(run.err.size(), told.size());
    EXPECT_EQ(run.err.substr(run.err.size() - told.size()), told);
    EXPECT_EQ(dir.read("FIXED.TXT"), "EARLIER\n");
    EXPECT_EQ(left_behind(dir, {"PART.TXT", "FIXED.TXT"}), std::vector<std::string>{});
}

// On one core, where no thread reads ahead.
TEST(OutOfMemory, ClviewNamesTheFile)
{
    std::string why;
    if (limits_unavailable(why)) GTEST_SKIP() << why;
    if (!std::filesystem::exists("/usr/bin/taskset")) GTEST_SKIP() << "taskset (util-linux) keeps clview to one core";
    ScratchDir dir;
    // Every block a finding: the check's report grows with the program.
    std::string program;
    for (int i = 0; i < 20000; ++i) program += "G03 X-3500 Y500 I2000 J1500\nG01 X3500 Y-500\n";
    dir.write("PART.TXT", program);
    ASSERT_EQ(run_command(dir.path, {"-c", "H55", "-t", "T5", "-s", "0,0,0", "PART.TXT"}).exit_status, 3);
    const std::vector<std::string> args = {"--program", "PART.TXT", "PART_t.dat"};
    const int status = run_command(dir.path, args, "", CLVIEW_BINARY).exit_status;
    const long least = least_limit(
        [&](long bytes) { return run_limited(dir, bytes, CLVIEW_BINARY, args, "", true).exit_status == status; });

    const CommandRun run = run_limited(dir, least - 64 * 1024, CLVIEW_BINARY, args, "", true);
    EXPECT_EQ(run.exit_status, 1) << run.err.substr(0, 2000);
    EXPECT_EQ(run.err, "clview: memory ran out while reading PART_t.dat; nothing more was done\n");
    EXPECT_EQ(left_behind(dir, {"PART.TXT", "PART_t.dat"}), std::vector<std::string>{});
}

// Memory that runs out in the middle of a dialogue's conversion, where no
// limit can be set to hit it: a recoder of the console finds no room for
// the full circle's message.
bool recode_without_room_for_a_full_circle(void*, std::string_view text, std::string& out)
{
    if (text.find(text_on_one_line(msg_full_circle)) != std::string_view::npos) throw std::bad_alloc();
    out.assign(text);
    return true;
}

TEST(OutOfMemory, TheDialogueGivesUpTheFileItWasWriting)
{
    MemoryFiles files;
    files.program = "G01 X100 F100\nG02 X0 Y0 I500\nG01 Y100\n";
    const std::string replies = "PART1.TXT\n2\nT5\n0 0 0\n";
    std::FILE* console_in = fmemopen(const_cast<char*>(replies.data()), replies.size(), "r");
    char* console = nullptr;
    std::size_t console_size = 0;
    std::FILE* console_out = open_memstream(&console, &console_size);
    ASSERT_TRUE(console_in != nullptr && console_out != nullptr);
    RunActions actions = memory_run_actions(files);
    actions.recoder.recode = recode_without_room_for_a_full_circle;
    auto state = std::make_unique<ConversionState>();
    const ExitStatus status = run_conversion(*state, console_in, console_out, actions);
    std::fclose(console_in);
    std::fclose(console_out);
    const std::string shown(console, console_size);
    std::free(console);

    EXPECT_EQ(status, ExitStatus::failed);
    EXPECT_TRUE(files.output_given_up);
    EXPECT_FALSE(files.output_kept);
    EXPECT_TRUE(files.program_closed);
    EXPECT_TRUE(files.output_closed);
    // The console ends as after a file that could not be written.
    const std::string_view not_written = msg_output_not_written;
    ASSERT_GE(shown.size(), not_written.size());
    EXPECT_EQ(shown.substr(shown.size() - not_written.size()), not_written);
}

} // namespace

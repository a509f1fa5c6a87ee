// The batch form within the limits of the system: fewer threads than the
// jobs asked for (a process limit, memory for their stacks) and part
// programs with millions of block messages. Every file is converted and
// reported as in a run without limits, in the order given, and memory stays
// flat however much a file has to say.
#include <sched.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/batch_totals.h"
#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

const std::vector<std::string> answers = {"-c", "H55", "-t", "T5", "-s", "0,0,0"};

// Files of every outcome: plain, with a block message, missing, empty.
std::vector<std::string> write_files(const ScratchDir& dir, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const std::string name = "F" + std::to_string(i) + ".TXT";
        names.push_back(name);
        if (i % 4 == 2) continue; // missing
        dir.write(name, i % 4 == 1   ? "G01 X10 F100\nG02 X0 Y0 I10 J0\nG01 Y5\n"
                        : i % 4 == 3 ? ""
                                     : "G01 X10 Y" + std::to_string(i) + " F100\nG01 X-10\n");
    }
    return names;
}

struct LimitCase {
    const char* name;
    std::vector<std::string> limit; // the prlimit options
    const char* jobs;
    int files;
    bool as_another_user; // a process limit binds only users other than root
    // On one processor, first in first out: every thread is started before
    // any of them runs, as on a machine busy with other work.
    bool all_start_first = false;
};

// The first processor this process may run on, as taskset names it.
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

class BatchLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BatchLimits, EveryFileIsConvertedAndReported)
{
    const LimitCase& c = GetParam();
    if (testing_windows_build()) GTEST_SKIP() << "the limits of a Linux process";
#ifdef NC2CL_SANITIZED
    if (!c.as_another_user) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    if (!std::filesystem::exists("/usr/bin/prlimit") || !std::filesystem::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "prlimit and setpriv (util-linux) set the limits";
    if (c.as_another_user && ::geteuid() != 0)
        GTEST_SKIP() << "a process limit is tested as root, running the converter as nobody";
    const std::vector<std::string> first_in_first_out = {"-c", first_usable_cpu(), "/usr/bin/chrt", "-f", "1"};
    if (c.all_start_first) {
        if (!std::filesystem::exists("/usr/bin/taskset") || !std::filesystem::exists("/usr/bin/chrt"))
            GTEST_SKIP() << "taskset and chrt (util-linux) set the processor and the scheduling";
        std::vector<std::string> probe = first_in_first_out;
        probe.emplace_back("true");
        if (run_command(".", probe, "", "/usr/bin/taskset").exit_status != 0)
            GTEST_SKIP() << "first-in-first-out scheduling is not allowed here";
    }
    ScratchDir reference;
    const std::vector<std::string> names = write_files(reference, c.files);
    std::vector<std::string> args = answers;
    args.insert(args.end(), names.begin(), names.end());
    const CommandRun expected = run_command(reference.path, args);
    ASSERT_EQ(expected.exit_status, 1); // the missing files

    ScratchDir dir;
    write_files(dir, c.files);
    std::vector<std::string> limited;
    const char* binary = "/usr/bin/prlimit";
    if (c.as_another_user) {
        // nobody may write the scratch directory; the limit counts nobody's processes.
        std::filesystem::permissions(dir.path, std::filesystem::perms::all);
        limited = {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/prlimit"};
        binary = "/usr/bin/setpriv";
    }
    if (c.as_another_user) without_leak_check_thread(limited, binary);
    if (c.all_start_first) {
        std::vector<std::string> pinned = first_in_first_out;
        pinned.emplace_back(binary);
        limited.insert(limited.begin(), pinned.begin(), pinned.end());
        binary = "/usr/bin/taskset";
    }
    limited.insert(limited.end(), c.limit.begin(), c.limit.end());
    limited.insert(limited.end(), {NC2CL_BINARY, "-j", c.jobs});
    limited.insert(limited.end(), args.begin(), args.end());
    const CommandRun run = run_command(dir.path, limited, "", binary);
    EXPECT_EQ(run.exit_status, expected.exit_status) << run.err;
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, expected.err);
    EXPECT_EQ(dir.names(), reference.names());
    for (const std::string& name : reference.names()) EXPECT_EQ(dir.read(name), reference.read(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchLimits,
                         ::testing::Values(
                             // The converter is nobody's one process: not one more thread starts.
                             LimitCase{"no_thread_starts", {"--nproc=1"}, "200", 12, true},
                             LimitCase{"two_of_two_hundred_start", {"--nproc=3"}, "200", 12, true},
                             // Stacks of 8 MiB each do not fit in 1 GiB of address space.
                             LimitCase{"address_space_for_some", {"--as=1073741824"}, "9999", 400, false},
                             // The stacks fill it before any thread takes memory to convert with.
                             LimitCase{"address_space_taken_by_stacks", {"--as=1073741824"}, "9999", 400, false, true}),
                         case_name<LimitCase>);

// A part program of `blocks` full circles, each refused with a message.
std::string full_circles(std::size_t blocks)
{
    std::string program;
    program.reserve(blocks * 17);
    for (std::size_t i = 0; i < blocks; ++i) program += "G02 X0 Y0 I10 J0\n";
    return program;
}

TEST(BatchMessages, StreamWithFlatMemoryInTheOrderGiven)
{
    if (testing_windows_build()) GTEST_SKIP() << "the memory of a Linux process";
    // Some 200 MB of messages from two files converted at once: the second
    // waits its turn with a bounded buffer while the first streams.
    ScratchDir dir;
    const std::string program = full_circles(1000000);
    dir.write("A.TXT", program);
    dir.write("B.TXT", program);
    dir.write("C.TXT", "G01 X10 F100\n");
    std::vector<std::string> args = answers;
    args.insert(args.end(), {"-j", "3", "B.TXT", "C.TXT", "A.TXT"});
    const CommandRun run = run_command(dir.path, args);
    EXPECT_EQ(run.exit_status, 3);
    // Kept whole, the messages alone came to some 200 MB.
#ifdef NC2CL_SANITIZED
    const long bound_kib = 160 * 1024; // the sanitizers' own memory besides
#else
    const long bound_kib = 64 * 1024;
#endif
    EXPECT_LT(run.peak_kib, bound_kib) << "peak resident set in KiB";

    // Each file's messages together, in the order given, one line each.
    const std::string b_line = "B.TXT:";
    const std::string a_line = "A.TXT:";
    std::size_t lines = 0, b_lines = 0;
    bool in_a = false, order_kept = true;
    // The run's totals stand last, after the messages.
    const std::string totals = cp866(batch_totals_line(3, 2, 0));
    ASSERT_GE(run.err.size(), totals.size());
    EXPECT_EQ(run.err.substr(run.err.size() - totals.size()), totals);
    const std::string messages = run.err.substr(0, run.err.size() - totals.size());
    for (std::size_t begin = 0, end = messages.find('\n'); end != std::string::npos;
         begin = end + 1, end = messages.find('\n', begin)) {
        ++lines;
        const std::string_view line(messages.data() + begin, end - begin);
        if (line.substr(0, b_line.size()) == b_line) {
            ++b_lines;
            if (in_a) order_kept = false;
        } else if (line.substr(0, a_line.size()) == a_line) {
            in_a = true;
        } else {
            order_kept = false;
        }
    }
    EXPECT_EQ(lines, 2000000u);
    EXPECT_EQ(b_lines, 1000000u);
    EXPECT_TRUE(order_kept);
    // The lines are those of B.TXT converted on its own.
    const CommandRun alone = run_command(dir.path, {"-c", "H55", "-t", "T5", "-s", "0,0,0", "B.TXT"});
    EXPECT_EQ(run.err.compare(0, alone.err.size(), alone.err), 0);
}

} // namespace

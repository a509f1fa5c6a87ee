// clview given its cutter-location file on a pipe: a FIFO, or /dev/stdin
// when that is a pipe. The summary alone reads the file once and is made as
// from the file; --program and --svg read it more than once, which a pipe
// does not allow (the second reading would wait for ever, or find the pipe
// empty and call the file empty), and are refused with the reason. The runs
// go through timeout(1), so that a reading that waits for ever fails the
// test instead of stopping it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

constexpr const char* refusal =
    " is a pipe, which is read only once: --program, --svg and --html read the file more than once; "
    "save it to a file first\n";

struct PipeFileCase {
    const char* name;
    std::vector<std::string> options; // before the file
    bool on_stdin;                    // /dev/stdin, a pipe, instead of the FIFO
    bool refused;
};

// Writes `bytes` into the FIFO at `path` once a reader opens it, until `done`.
void feed_fifo(const std::string& path, const std::string& bytes, const std::atomic<bool>& done)
{
    int fd = -1;
    while (fd < 0 && !done) {
        fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, 0);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

class ClviewFileOnAPipe : public ::testing::TestWithParam<PipeFileCase> {};

TEST_P(ClviewFileOnAPipe, IsReadOnceOrRefused)
{
    const PipeFileCase& c = GetParam();
    if (testing_windows_build_of(CLVIEW_BINARY)) GTEST_SKIP() << "FIFOs and /dev/stdin are Linux's";
    if (!std::filesystem::exists("/usr/bin/timeout"))
        GTEST_SKIP() << "no timeout(1) to keep a waiting run from hanging";
    std::signal(SIGPIPE, SIG_IGN);
    ScratchDir dir;
    dir.write("P.TXT", "G1 X10 Y20 F100\nG1 X-10\nG02 X10 Y10 I10 J0\n");
    ASSERT_EQ(run_command(dir.path, {"-c", "H55", "-t", "T5", "-s", "0,0,0", "P.TXT"}).exit_status, 0);
    const std::string file = dir.read("P_t.dat");
    const std::string name = c.on_stdin ? "/dev/stdin" : "FIFO";
    const std::string fifo = (dir.path / "FIFO").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    std::vector<std::string> args = {"30", CLVIEW_BINARY};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(name);
    std::atomic<bool> done{false};
    std::thread writer;
    if (!c.on_stdin) writer = std::thread(feed_fifo, fifo, file, std::cref(done));
    const CommandRun run = run_command(dir.path, args, c.on_stdin ? file : "", "/usr/bin/timeout");
    done = true;
    if (writer.joinable()) writer.join();

    if (c.refused) {
        EXPECT_EQ(run.exit_status, 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "clview: " + name + refusal);
        EXPECT_FALSE(dir.exists("s.svg"));
        return;
    }
    // As from the file, under the pipe's name.
    std::vector<std::string> from_file = c.options;
    from_file.push_back("P_t.dat");
    CommandRun expected = run_command(dir.path, from_file, "", CLVIEW_BINARY);
    for (std::size_t at = expected.out.find("P_t.dat"); at != std::string::npos;
         at = expected.out.find("P_t.dat", at + name.size()))
        expected.out.replace(at, 7, name);
    EXPECT_EQ(run.exit_status, expected.exit_status) << run.err;
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, expected.err);
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, ClviewFileOnAPipe,
    ::testing::Values(PipeFileCase{"summary_from_a_fifo", {}, false, false},
                      PipeFileCase{"summary_from_stdin", {}, true, false},
                      PipeFileCase{"check_of_a_fifo", {"--program", "P.TXT"}, false, true},
                      PipeFileCase{
                          "check_of_a_fifo_controller_given", {"--program", "P.TXT", "-c", "H55"}, false, true},
                      PipeFileCase{"picture_of_a_fifo", {"--svg", "s.svg"}, false, true},
                      PipeFileCase{"page_of_a_fifo", {"--html", "p.html"}, false, true},
                      PipeFileCase{"checked_picture_of_a_fifo", {"--program", "P.TXT", "--svg", "s.svg"}, false, true},
                      // The second reading once found the pipe empty: "the file is empty".
                      PipeFileCase{"check_of_stdin", {"--program", "P.TXT"}, true, true},
                      PipeFileCase{"picture_of_stdin", {"--svg", "s.svg"}, true, true}),
    case_name<PipeFileCase>);

} // namespace

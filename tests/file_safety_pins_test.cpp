// The safety of the files the converter touches, at the edges the other
// tables leave open: the batch form's refusal of an output that is its input
// by a link, an earlier output the user may not write, the temporary made
// exclusively, every stop signal, links inside a subdirectory, every mode
// bit of the replaced file, and one inode number on two file systems.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/batch_totals.h"
#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/held_dialogue.h"
#include "support/piped_program.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> answers = {"-c", "1", "-t", "T1", "-s", "0,0,0"};

// A complete file of an earlier conversion, which no later run may damage.
const std::string earlier_file = cl_opening("T9", "0.00,0.00,0.00") + "      GOTO/9.00,9.00,9.00\r\n" + cl_end;
const std::string program = "X100\n";
const std::string program_file = cl_opening("T1", "0.00,0.00,0.00") + "      GOTO/1.00,0.00,0.00\r\n" + cl_end;

mode_t mode_of(const fs::path& file)
{
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 07777;
}

// --- The output is the input, by a link --------------------------------------

// The batch form refuses before it writes: without the refusal the link would
// be followed and the program replaced by its own CL file.
TEST(SafeOutputSelfLink, IsRefusedInTheBatchForm)
{
    ScratchDir dir;
    dir.write("P.TXT", program);
    fs::create_symlink("P.TXT", dir.path / "P_t.dat");
    const CommandRun run = run_command(dir.path, with(answers, {"P.TXT"}));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "nc2cl: P.TXT would write P_t.dat, which is P.TXT, an input of this run; nothing was converted\n");
    EXPECT_EQ(dir.read("P.TXT"), program);
    EXPECT_TRUE(fs::is_symlink(dir.path / "P_t.dat"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"}));
}

// --- An earlier output the user may not write ----------------------------------

// Read-only (0444) in a directory the user may write: a rename could replace
// it, but the user may not write it, so the run refuses it and leaves it as
// it is. Root may write any file: the run is made as the user nobody.
TEST(SafeOutputUnwritable, AReadOnlyEarlierOutputIsRefusedAndKept)
{
    if (testing_windows_build()) GTEST_SKIP() << "Unix users and modes";
    if (::geteuid() != 0) GTEST_SKIP() << "only root may run the converter as another user here";
    ScratchDir dir;
    fs::permissions(dir.path, static_cast<fs::perms>(0755));
    const fs::path user_dir = dir.path / "U";
    fs::create_directory(user_dir);
    dir.write("U/P.TXT", program);
    dir.write("U/P_t.dat", earlier_file);
    fs::permissions(user_dir / "P_t.dat", static_cast<fs::perms>(0444));
    for (const fs::path& path : {user_dir, user_dir / "P.TXT", user_dir / "P_t.dat"}) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << path;
    }
    const std::vector<std::string> as_nobody = {"--reuid=65534", "--regid=65534", "--clear-groups", NC2CL_BINARY};
    const CommandRun probe = run_command(user_dir, with(as_nobody, {"--version"}), "", "/usr/bin/setpriv");
    if (probe.exit_status != 0) GTEST_SKIP() << "the user nobody cannot run the converter here: " << probe.err;

    const CommandRun run = run_command(user_dir, with(as_nobody, with(answers, {"P.TXT"})), "", "/usr/bin/setpriv");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, cp866("P_t.dat: Не может записать выходной файл ! (нет доступа)\n"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(user_dir / "P_t.dat"), earlier_file);
    EXPECT_EQ(mode_of(user_dir / "P_t.dat"), 0444u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(user_dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"P.TXT", "P_t.dat"}));
}

// --- The temporary is made exclusively -----------------------------------------

// The temporary is created exclusively: a file that appeared at its name is
// never written into. Its name is random, so the test watches the open
// itself: O_CREAT never without O_EXCL, for the output's temporary.
TEST(SafeOutputTemporary, IsCreatedExclusively)
{
    if (testing_windows_build()) GTEST_SKIP() << "the temporary files of the Linux build";
    if (!std::filesystem::exists("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    ScratchDir dir;
    dir.write("P.TXT", program);
    // A sanitizer build's leak check cannot run under a tracer.
    const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"; export ASAN_OPTIONS; "
                                "exec /usr/bin/strace -f -o trace.txt -e trace=open,openat \"$0\" \"$@\"";
    const CommandRun run =
        run_command(dir.path, with({"-c", command, NC2CL_BINARY}, with(answers, {"P.TXT"})), "", "/bin/sh");
    if (run.exit_status != 0 && !dir.exists("trace.txt")) GTEST_SKIP() << "strace cannot trace here: " << run.err;
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir.read("P_t.dat"), program_file);
    std::istringstream trace(dir.read("trace.txt"));
    std::string line;
    int temporaries = 0;
    while (std::getline(trace, line)) {
        if (line.find("P_t.dat.nc2cl-") == std::string::npos || line.find("O_CREAT") == std::string::npos) continue;
        ++temporaries;
        EXPECT_NE(line.find("O_EXCL"), std::string::npos) << line;
    }
    EXPECT_EQ(temporaries, 1) << dir.read("trace.txt");
}

// --- Every stop signal removes the temporary -----------------------------------

struct SignalCase {
    const char* name;
    int signal;
};

class SafeOutputSignals : public ::testing::TestWithParam<SignalCase> {};

// The part program arrives through a pipe that stays open, so the run is in
// the middle of its conversion, its temporary there, when the signal comes.
// The converter starts as from a shell, with every signal at its default
// action (the tests ignore SIGPIPE) and no core file to leave behind.
TEST_P(SafeOutputSignals, RemoveTheTemporaryAndLeaveTheEarlierFile)
{
    const SignalCase& c = GetParam();
    if (testing_windows_build()) GTEST_SKIP() << "POSIX signals; the Windows build has Ctrl-C";
    ScratchDir dir;
    dir.write("P_t.dat", earlier_file);
    PipedProgram piped(dir.path / "P.TXT");
    PtyOptions options;
    options.environment = {"LC_ALL=C"};
    options.args = with({"-c", "ulimit -c 0 && exec /usr/bin/env --default-signal \"$0\" \"$@\"", NC2CL_BINARY},
                        with(answers, {"P.TXT"}));
    PtyRun run = pty_start(dir.path, "/bin/sh", options);
    std::string moves;
    for (int k = 0; k < 20000; ++k) moves += "X" + std::to_string(k % 1000) + " Y5\n";
    // More than the converter's buffer, so that statements reach the temporary file.
    ASSERT_TRUE(piped.send(moves));
    ASSERT_TRUE(wait_for_temporary(run, dir, {"P.TXT", "P_t.dat"})) << run.shown;
    ::kill(run.child, c.signal);
    EXPECT_TRUE(pty_exits_within(run, 20000));
    pty_finish(run);
    piped.close();
    EXPECT_EQ(run.stop_signal, c.signal) << run.shown;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"}));
    EXPECT_EQ(dir.read("P_t.dat"), earlier_file);
}

INSTANTIATE_TEST_SUITE_P(Signals, SafeOutputSignals,
                         ::testing::Values(SignalCase{"sigquit", SIGQUIT}, SignalCase{"sigpipe", SIGPIPE},
                                           SignalCase{"sigxcpu", SIGXCPU}, SignalCase{"sigxfsz", SIGXFSZ}),
                         case_name<SignalCase>);

// --- Links in a subdirectory ---------------------------------------------------

struct LinkCase {
    const char* name;
    bool absolute; // the link names its target from the root, else from its own directory
};

class SafeOutputLinks : public ::testing::TestWithParam<LinkCase> {};

// SUB/P_t.dat is a link to OUT/KEPT.dat of SUB: the file replaced is
// SUB/OUT/KEPT.dat, never OUT/KEPT.dat of the directory the run is made in.
TEST_P(SafeOutputLinks, AreFollowedFromTheLinksOwnDirectory)
{
    if (testing_windows_build()) GTEST_SKIP() << "a Unix link is invisible under wine";
    ScratchDir dir;
    fs::create_directories(dir.path / "SUB" / "OUT");
    fs::create_directories(dir.path / "OUT");
    dir.write("SUB/P.TXT", program);
    dir.write("SUB/OUT/KEPT.dat", earlier_file);
    dir.write("OUT/KEPT.dat", earlier_file);
    const fs::path target = GetParam().absolute ? dir.path / "SUB" / "OUT" / "KEPT.dat" : fs::path("OUT/KEPT.dat");
    fs::create_symlink(target, dir.path / "SUB" / "P_t.dat");
    const CommandRun run = run_command(dir.path, with(answers, {"SUB/P.TXT"}));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, cp866("Файл SUB/P_t.dat записан на диск!\n"));
    EXPECT_EQ(dir.read("SUB/OUT/KEPT.dat"), program_file);
    EXPECT_EQ(dir.read("OUT/KEPT.dat"), earlier_file);
    EXPECT_TRUE(fs::is_symlink(dir.path / "SUB" / "P_t.dat"));
    EXPECT_EQ(fs::read_symlink(dir.path / "SUB" / "P_t.dat"), target);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "SUB" / "OUT"), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, SafeOutputLinks,
                         ::testing::Values(LinkCase{"relative", false}, LinkCase{"absolute", true}),
                         case_name<LinkCase>);

// --- Every mode bit of the replaced file ------------------------------------------

struct ModeCase {
    const char* name;
    unsigned mode;
};

class SafeOutputModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SafeOutputModes, AreAllKept)
{
    if (testing_windows_build()) GTEST_SKIP() << "Windows files have no Unix mode";
    ScratchDir dir;
    dir.write("P.TXT", program);
    dir.write("P_t.dat", earlier_file);
    ASSERT_EQ(::chmod((dir.path / "P_t.dat").c_str(), GetParam().mode), 0);
    ASSERT_EQ(mode_of(dir.path / "P_t.dat"), GetParam().mode) << "this file system keeps no such mode";
    const CommandRun run = run_command(dir.path, with(answers, {"P.TXT"}));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir.read("P_t.dat"), program_file);
    EXPECT_EQ(mode_of(dir.path / "P_t.dat"), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, SafeOutputModes,
                         ::testing::Values(ModeCase{"set_group_id", 02640}, ModeCase{"sticky", 01604},
                                           ModeCase{"set_user_id_and_group_id", 06660}),
                         case_name<ModeCase>);

// --- One inode number on two file systems ---------------------------------------------

// Two directories, each a file system of its own made alike, hold earlier
// outputs of the same inode number: two files, no clash, both replaced. The
// run and its checks are made in a mount namespace of its own, and what it
// wrote is copied out for the test.
TEST(SafeOutputInodes, OneNumberOnTwoFileSystemsIsNoClash)
{
    if (testing_windows_build()) GTEST_SKIP() << "Linux mounts";
    ScratchDir dir;
    fs::create_directories(dir.path / "seed");
    dir.write("seed/P.TXT", program);
    dir.write("seed/P_t.dat", earlier_file);
    const std::string script = "mkdir A B && mount -t tmpfs a A && mount -t tmpfs b B || exit 126; "
                               "cp seed/P.TXT seed/P_t.dat A/ && cp seed/P.TXT seed/P_t.dat B/ || exit 126; "
                               "[ \"$(stat -c %d:%i A/P_t.dat)\" != \"$(stat -c %d:%i B/P_t.dat)\" ] || exit 126; "
                               "[ \"$(stat -c %i A/P_t.dat)\" = \"$(stat -c %i B/P_t.dat)\" ] || exit 125; "
                               "\"$@\"; status=$?; cp A/P_t.dat A.dat; cp B/P_t.dat B.dat; exit $status";
    const CommandRun run = run_command(
        dir.path, with({"-rm", "/bin/sh", "-c", script, "sh", NC2CL_BINARY}, with(answers, {"A/P.TXT", "B/P.TXT"})), "",
        "/usr/bin/unshare");
    if (run.exit_status == 126) GTEST_SKIP() << "this system lets no test mount file systems of its own: " << run.err;
    if (run.exit_status == 125) GTEST_SKIP() << "two new file systems here give their first files other numbers";
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, cp866(batch_totals_line(2, 0, 0)));
    EXPECT_EQ(run.out, cp866("Файл A/P_t.dat записан на диск!\nФайл B/P_t.dat записан на диск!\n"));
    EXPECT_EQ(dir.read("A.dat"), program_file);
    EXPECT_EQ(dir.read("B.dat"), program_file);
}

// --- A name swapped to a device between the check and the open ------------------

// Every input name leads through the link D, which another thread turns, as
// fast as it can, from a directory of links to the program to one of links
// to /dev/null and back while the batch form reads them. The kind of what a
// name leads to is judged again on the opened file, so a name is either
// converted from the program or refused as missing, never read from the
// device (an empty program). Only read, the device is harmed by nothing.
// Without the second judgement most runs of this test read the device.
TEST(SafeInputSwaps, ANameTurnedIntoADeviceIsNeverRead)
{
    if (testing_windows_build()) GTEST_SKIP() << "Unix links to a Linux device";
    ScratchDir dir;
    dir.write("REAL.TXT", program);
    fs::create_directory(dir.path / "FILES");
    fs::create_directory(dir.path / "DEVICES");
    fs::create_directory(dir.path / "OUT");
    constexpr int files = 500;
    std::vector<std::string> names;
    for (int k = 0; k < files; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "L%03d", k);
        names.push_back(name);
        fs::create_symlink("../REAL.TXT", dir.path / "FILES" / (names.back() + ".TXT"));
        fs::create_symlink("/dev/null", dir.path / "DEVICES" / (names.back() + ".TXT"));
    }
    fs::create_directory_symlink("FILES", dir.path / "D");
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        const fs::path next = dir.path / "next";
        for (long round = 0; !done.load(); ++round) {
            if (::symlink(round % 2 == 0 ? "DEVICES" : "FILES", next.c_str()) != 0) break;
            ::rename(next.c_str(), (dir.path / "D").c_str());
        }
    });
    std::vector<std::string> inputs;
    for (const std::string& name : names) inputs.push_back("D/" + name + ".TXT");
    const CommandRun run = run_command(dir.path, with(with(answers, {"-o", "OUT"}), inputs));
    done.store(true);
    swapper.join();
    EXPECT_TRUE(run.exit_status == 0 || run.exit_status == 1) << run.exit_status;
    // Nothing but the line of totals, whichever files the swaps refused.
    const std::string totals = cp866("Итого файлов: " + std::to_string(names.size()) + "; ");
    EXPECT_EQ(run.err.compare(0, totals.size(), totals), 0) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    for (int k = 0; k < files; ++k) {
        ASSERT_TRUE(std::getline(lines, line)) << run.out;
        const std::string output = "OUT/" + names[k] + "_t.dat";
        if (line == cp866("Файл " + output + " записан на диск!")) {
            EXPECT_EQ(dir.read(output), program_file) << output;
        } else {
            // The reason is judged by the name once more, after the refusal:
            // by then the name may lead to the program again.
            EXPECT_TRUE(line == inputs[k] + cp866(": Входной файл не найден!") ||
                        line == inputs[k] + cp866(": Нет доступа к входному файлу!"))
                << line;
            EXPECT_FALSE(dir.exists(output)) << output;
        }
    }
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

} // namespace

// Outputs written whole or not at all, through the real binaries: a run that
// stops (Ctrl-C, a termination signal, an error, the end of the replies)
// leaves the earlier file of its name as it was and nothing beside it; a
// finished file replaces the earlier one at one stroke, through a symbolic
// link, keeping its permissions and owner and never writing through a hard
// link; and no run writes over one of its own inputs, by whatever name,
// link or mount it is reached.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

// What `program` converts to with `answers`, from a run of its own.
std::string converted(const std::string& program)
{
    ScratchDir dir;
    dir.write("P.TXT", program);
    const CommandRun run = run_command(dir.path, with(answers, {"P.TXT"}));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return dir.read("P_t.dat");
}

std::string many_moves(int count, const char* second_word)
{
    std::string program;
    for (int k = 0; k < count; ++k) program += "X" + std::to_string(k % 1000) + " " + second_word + "\n";
    return program;
}

mode_t mode_of(const fs::path& file)
{
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 07777;
}

// --- Stopped runs -------------------------------------------------------------

struct StopCase {
    const char* name;
    bool batch;      // the batch form, else the dialogue at a terminal
    const char* key; // typed at the terminal to stop the run, or null to send `signal`
    int signal;      // the signal that ends the run
};

class StoppedRun : public ::testing::TestWithParam<StopCase> {};

// The part program arrives through a pipe that stays open, so the run is in
// the middle of its conversion, its temporary file there, when it is stopped.
TEST_P(StoppedRun, LeavesTheEarlierFileAndNoTemporary)
{
    const StopCase& c = GetParam();
    ScratchDir dir;
    dir.write("P_t.dat", earlier_file);
    PipedProgram program(dir.path / "P.TXT");
    PtyOptions options;
    options.environment = {"LC_ALL=C"};
    if (c.batch) options.args = with(answers, {"P.TXT"});
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    if (!c.batch) {
        ASSERT_TRUE(pty_wait_for(run, ":\n"));
        pty_type(run, "P.TXT 1 T1 0 0 0\n");
    }
    // More than the converter's buffer, so that statements reach the temporary file.
    ASSERT_TRUE(program.send(many_moves(20000, "Y5")));
    ASSERT_TRUE(wait_for_temporary(run, dir, {"P.TXT", "P_t.dat"})) << run.shown;
    const std::vector<std::string> temporary = other_names(dir, {"P.TXT", "P_t.dat"});
    ASSERT_EQ(temporary.size(), 1u);
    EXPECT_EQ(temporary[0].rfind("P_t.dat.", 0), 0u) << temporary[0];
    EXPECT_FALSE(temporary[0].ends_with("_t.dat")) << temporary[0];
    if (c.key != nullptr)
        pty_type(run, c.key);
    else
        ::kill(run.child, c.signal);
    EXPECT_TRUE(pty_exits_within(run, 20000));
    pty_finish(run);
    program.close();
    EXPECT_EQ(run.stop_signal, c.signal) << run.shown;
    if (c.signal == SIGKILL) {
        // Nothing can tidy up after SIGKILL: at most the temporary file is left.
        EXPECT_LE(dir.names().size(), 3u);
    } else {
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"}));
    }
    EXPECT_EQ(dir.read("P_t.dat"), earlier_file);
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedRun,
                         ::testing::Values(StopCase{"ctrl_c_in_a_batch", true, "\x03", SIGINT},
                                           StopCase{"sigterm_in_a_batch", true, nullptr, SIGTERM},
                                           StopCase{"sighup_in_a_batch", true, nullptr, SIGHUP},
                                           StopCase{"sigkill_in_a_batch", true, nullptr, SIGKILL},
                                           StopCase{"ctrl_c_in_the_dialogue", false, "\x03", SIGINT},
                                           StopCase{"sigterm_in_the_dialogue", false, nullptr, SIGTERM}),
                         case_name<StopCase>);

// Ctrl-C at a question after the output was opened: nothing is left.
TEST(StoppedRun, CtrlCAtTheToolQuestionLeavesTheEarlierFile)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    dir.write("P_t.dat", earlier_file);
    PtyOptions options;
    options.environment = {"LC_ALL=C"};
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, ":\n"));
    pty_type(run, "P.TXT 2\n");
    ASSERT_TRUE(wait_for_temporary(run, dir, {"P.TXT", "P_t.dat"}));
    ASSERT_FALSE(pty_exits_within(run, 200)); // asking for the tool
    pty_type(run, "\x03");
    EXPECT_TRUE(pty_exits_within(run, 20000));
    pty_finish(run);
    EXPECT_EQ(run.stop_signal, SIGINT);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"}));
    EXPECT_EQ(dir.read("P_t.dat"), earlier_file);
}

// SIGINT while the dialogue waits for the controller, its temporary file
// made: the file goes at once. The Windows build gets it as Ctrl-C, through
// the console's handler (under wine too, which then lets the run go on to
// the end of its replies).
TEST(StoppedRun, CtrlCWhileADialogueWaitsRemovesItsTemporary)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    dir.write("P_t.dat", earlier_file);
    HeldDialogue held = start_held_dialogue(dir, "/dev/null");
    ASSERT_GT(held.child, 0);
    ASSERT_EQ(::write(held.replies, "P.TXT\n", 6), 6);
    bool made = false;
    for (int k = 0; k < 2000 && !made; ++k) {
        made = other_names(dir, {"P.TXT", "P_t.dat"}).size() == 1;
        if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(made);
    ::kill(held.child, SIGINT);
    bool removed = false;
    for (int k = 0; k < 1000 && !removed; ++k) {
        removed = other_names(dir, {"P.TXT", "P_t.dat"}).empty();
        if (!removed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(held.replies);
    int status = 0;
    while (::waitpid(held.child, &status, 0) < 0 && errno == EINTR) {}
    EXPECT_TRUE(removed);
    if (!testing_windows_build()) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"}));
    EXPECT_EQ(dir.read("P_t.dat"), earlier_file);
}

// A write that fails (here: the file-size limit) gives the file up.
TEST(FailedRun, AWriteErrorLeavesTheEarlierFileInBothForms)
{
    const std::string program = many_moves(20000, "Y5");
    for (const bool batch : {false, true}) {
        ScratchDir dir;
        dir.write("P.TXT", program);
        dir.write("P_t.dat", earlier_file);
        const std::string command = batch ? "trap '' XFSZ; ulimit -f 8; exec \"$0\" -c 1 -t T1 -s 0,0,0 P.TXT"
                                          : "trap '' XFSZ; ulimit -f 8; exec \"$0\"";
        const CommandRun run = run_command(dir.path, {"-c", command, NC2CL_BINARY}, "P.TXT 1 T1 0 0 0\n", "/bin/sh");
        EXPECT_EQ(run.exit_status, 1) << batch;
        EXPECT_NE(run.out.find(cp866("Не может записать выходной файл !")), std::string::npos) << run.out;
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"})) << batch;
        EXPECT_EQ(dir.read("P_t.dat"), earlier_file) << batch;
    }
}

// A read error in the batch form (a directory cannot be read as a program
// once opened; a pipe that the other end breaks cannot either): here the
// second of two files fails and only the first is replaced.
TEST(FailedRun, ARefusedFileInABatchLeavesItsEarlierFile)
{
    ScratchDir dir;
    dir.write("A.TXT", "X100\n");
    dir.write("A_t.dat", earlier_file);
    dir.write("B_t.dat", earlier_file);
    fs::create_symlink("/proc/self/mem", dir.path / "B.TXT");
    const CommandRun run = run_command(dir.path, with(answers, {"A.TXT", "B.TXT"}));
    EXPECT_EQ(run.exit_status, 1) << run.out;
    EXPECT_EQ(dir.read("A_t.dat"), converted("X100\n"));
    EXPECT_EQ(dir.read("B_t.dat"), earlier_file);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.TXT", "A_t.dat", "B.TXT", "B_t.dat"}));
}

// --- What a finished file replaces ----------------------------------------------

// A hard-linked backup (cp -al) keeps the earlier file: the new one is a
// file of its own, not written through the link.
TEST(FinishedFile, NeverWritesThroughAHardLink)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    dir.write("P_t.dat", earlier_file);
    fs::create_directory(dir.path / "BACKUP");
    fs::create_hard_link(dir.path / "P_t.dat", dir.path / "BACKUP" / "P_t.dat");
    // The dialogue and the batch form alike.
    const BinaryRun dialogue = run_binary(dir.path, "P.TXT 1 T1 0 0 0\n");
    EXPECT_EQ(dialogue.exit_status, 0);
    EXPECT_EQ(dir.read("P_t.dat"), converted("X100\n"));
    EXPECT_EQ(read_file(dir.path / "BACKUP" / "P_t.dat"), earlier_file);

    fs::remove(dir.path / "P_t.dat");
    fs::create_hard_link(dir.path / "BACKUP" / "P_t.dat", dir.path / "P_t.dat");
    const CommandRun batch = run_command(dir.path, with(answers, {"P.TXT"}));
    EXPECT_EQ(batch.exit_status, 0);
    EXPECT_EQ(dir.read("P_t.dat"), converted("X100\n"));
    EXPECT_EQ(read_file(dir.path / "BACKUP" / "P_t.dat"), earlier_file);
}

// A symbolic link is followed: the file it leads to is replaced, the link stays.
TEST(FinishedFile, ReplacesTheFileALinkLeadsTo)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    fs::create_directory(dir.path / "OUT");
    dir.write("OUT/KEPT.dat", earlier_file);
    fs::create_symlink("OUT/KEPT.dat", dir.path / "P_t.dat");
    const BinaryRun run = run_binary(dir.path, "P.TXT 1 T1 0 0 0\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(fs::is_symlink(dir.path / "P_t.dat"));
    EXPECT_EQ(fs::read_symlink(dir.path / "P_t.dat"), "OUT/KEPT.dat");
    EXPECT_EQ(dir.read("OUT/KEPT.dat"), converted("X100\n"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"OUT", "P.TXT", "P_t.dat"}));
    EXPECT_EQ(other_names(dir, {}).size(), 3u);
}

// The new file has the permissions and the owner of the one it replaces;
// a new name gets the permissions of a new file.
TEST(FinishedFile, KeepsThePermissionsAndTheOwner)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    dir.write("P_t.dat", earlier_file);
    fs::permissions(dir.path / "P_t.dat", static_cast<fs::perms>(0640));
    const bool may_give_owner = ::geteuid() == 0;
    if (may_give_owner) {
        ASSERT_EQ(::chown((dir.path / "P_t.dat").c_str(), 1234, 5678), 0);
    }
    const CommandRun run = run_command(dir.path, with(answers, {"P.TXT"}));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(dir.read("P_t.dat"), converted("X100\n"));
    EXPECT_EQ(mode_of(dir.path / "P_t.dat"), 0640u);
    struct stat status {};
    ASSERT_EQ(::stat((dir.path / "P_t.dat").c_str(), &status), 0);
    if (may_give_owner) {
        EXPECT_EQ(status.st_uid, 1234u);
        EXPECT_EQ(status.st_gid, 5678u);
    }

    const mode_t mask = ::umask(0);
    ::umask(mask);
    dir.write("Q.TXT", "X100\n");
    EXPECT_EQ(run_command(dir.path, with(answers, {"Q.TXT"})).exit_status, 0);
    EXPECT_EQ(mode_of(dir.path / "Q_t.dat"), 0666u & ~mask);
}

// Two runs at once on one output: the file is the whole of one of them,
// never lines of both.
TEST(FinishedFile, TwoRunsAtOnceNeverInterleave)
{
    const std::string long_program = many_moves(30000, "Y1");
    const std::string short_program = many_moves(10, "Y2");
    ScratchDir dir;
    dir.write("P.NC", short_program);
    PipedProgram slow(dir.path / "P.TXT");
    PtyOptions options;
    options.args = with(answers, {"P.TXT"});
    options.environment = {"LC_ALL=C"};
    PtyRun first = pty_start(dir.path, NC2CL_BINARY, options);
    // The first run has written part of its file when the second one runs whole.
    ASSERT_TRUE(slow.send(long_program.substr(0, long_program.size() / 2)));
    ASSERT_TRUE(wait_for_temporary(first, dir, {"P.NC", "P.TXT"}));
    const CommandRun second = run_command(dir.path, with(answers, {"P.NC"}));
    EXPECT_EQ(second.exit_status, 0);
    EXPECT_EQ(dir.read("P_t.dat"), converted(short_program));
    ASSERT_TRUE(slow.send(long_program.substr(long_program.size() / 2)));
    slow.close();
    EXPECT_EQ(pty_finish(first, 60000), 0);
    EXPECT_EQ(dir.read("P_t.dat"), converted(long_program));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.NC", "P.TXT", "P_t.dat"}));
}

// --- Outputs that are inputs ------------------------------------------------------

// Runs `command` with the converter as $0 in a mount namespace of its own,
// where it may bind one file or directory onto another; false when this
// system allows no such namespace.
bool mount_namespace_available()
{
    ScratchDir dir;
    const CommandRun probe =
        run_command(dir.path, {"-rm", "/bin/sh", "-c", "touch a b && mount --bind a b"}, "", "/usr/bin/unshare");
    return probe.exit_status == 0;
}

struct SelfCase {
    const char* name;
    // Makes PART1_t.dat another name of PART1.TXT, or returns the shell
    // command that does so inside a mount namespace.
    const char* (*prepare)(const ScratchDir& dir);
};

class OutputIsTheInput : public ::testing::TestWithParam<SelfCase> {};

// The dialogue refuses before it writes anything: the program stays whole.
TEST_P(OutputIsTheInput, IsRefusedByTheDialogue)
{
    const SelfCase& c = GetParam();
    ScratchDir dir;
    const std::string program = "G01 X100 Y200\nX300\n";
    dir.write("PART1.TXT", program);
    const char* mount = c.prepare(dir);
    CommandRun run;
    if (mount == nullptr) {
        run = run_command(dir.path, {}, "PART1.TXT 1 T1 0 0 0\n");
    } else {
        if (!mount_namespace_available()) GTEST_SKIP() << "this system lets no test make a mount namespace";
        run = run_command(dir.path, {"-rm", "/bin/sh", "-c", std::string(mount) + " && exec \"$0\"", NC2CL_BINARY},
                          "PART1.TXT 1 T1 0 0 0\n", "/usr/bin/unshare");
    }
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, cp866(asks_input_name + " Выходной файл совпадает с входным!\n"));
    EXPECT_EQ(dir.read("PART1.TXT"), program);
    EXPECT_EQ(dir.names().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Files, OutputIsTheInput,
                         ::testing::Values(SelfCase{"hard_link",
                                                    [](const ScratchDir& d) -> const char* {
                                                        fs::create_hard_link(d.path / "PART1.TXT",
                                                                             d.path / "PART1_t.dat");
                                                        return nullptr;
                                                    }},
                                           SelfCase{"symbolic_link",
                                                    [](const ScratchDir& d) -> const char* {
                                                        fs::create_symlink("PART1.TXT", d.path / "PART1_t.dat");
                                                        return nullptr;
                                                    }},
                                           SelfCase{"bind_mount",
                                                    [](const ScratchDir& d) -> const char* {
                                                        d.write("PART1_t.dat", "");
                                                        return "mount --bind PART1.TXT PART1_t.dat";
                                                    }}),
                         case_name<SelfCase>);

// clview draws no picture over a file it reads, by any name or link.
struct PictureCase {
    const char* name;
    std::vector<std::string> args;
};

class PictureOverAnInput : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureOverAnInput, IsRefused)
{
    const PictureCase& c = GetParam();
    ScratchDir dir;
    const std::string program = "G01 X100 Y200\nX300\n";
    dir.write("P.TXT", program);
    ASSERT_EQ(run_command(dir.path, with(answers, {"P.TXT"})).exit_status, 0);
    const std::string file = dir.read("P_t.dat");
    fs::create_symlink("P_t.dat", dir.path / "LINK.svg");
    fs::create_hard_link(dir.path / "P.TXT", dir.path / "HARD.svg");
    const CommandRun run = run_command(dir.path, c.args, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 1); // a file that cannot be written, as the family's statuses have it
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(", an input of this run; the picture goes to another file\n"), std::string::npos) << run.err;
    EXPECT_EQ(dir.read("P.TXT"), program);
    EXPECT_EQ(dir.read("P_t.dat"), file);
    EXPECT_EQ(dir.names().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureOverAnInput,
    ::testing::Values(PictureCase{"the_program", {"--program", "P.TXT", "--svg", "P.TXT", "P_t.dat"}},
                      PictureCase{"the_file", {"--svg", "P_t.dat", "P_t.dat"}},
                      PictureCase{"the_file_by_another_spelling", {"--svg", "./P_t.dat", "P_t.dat"}},
                      PictureCase{"the_file_by_a_link", {"--svg", "LINK.svg", "P_t.dat"}},
                      PictureCase{"the_program_by_a_hard_link",
                                  {"--program", "P.TXT", "--svg", "HARD.svg", "P_t.dat"}}),
    case_name<PictureCase>);

// The picture replaces an earlier one whole: its permissions kept, a hard
// link to it left alone.
TEST(PictureFile, ReplacesAnEarlierPictureWhole)
{
    const bool unix_modes = !testing_windows_build_of(CLVIEW_BINARY); // Windows files have attributes instead
    ScratchDir dir;
    dir.write("P.TXT", "G01 X100 Y200\nX300\n");
    ASSERT_EQ(run_command(dir.path, with(answers, {"P.TXT"})).exit_status, 0);
    // The earlier picture is one of another path: only a picture of clview's is replaced.
    dir.write("Q.TXT", "G01 X500\n");
    ASSERT_EQ(run_command(dir.path, with(answers, {"Q.TXT"})).exit_status, 0);
    ASSERT_EQ(run_command(dir.path, {"--svg", "P.svg", "Q_t.dat"}, "", CLVIEW_BINARY).exit_status, 0);
    const std::string earlier = dir.read("P.svg");
    fs::permissions(dir.path / "P.svg", static_cast<fs::perms>(0604));
    fs::create_hard_link(dir.path / "P.svg", dir.path / "OLD.svg");
    const CommandRun run = run_command(dir.path, {"--svg", "P.svg", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir.read("P.svg").rfind("<?xml", 0), 0u);
    EXPECT_NE(dir.read("P.svg"), earlier);
    if (unix_modes) {
        EXPECT_EQ(mode_of(dir.path / "P.svg"), 0604u);
    }
    EXPECT_EQ(dir.read("OLD.svg"), earlier);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"OLD.svg", "P.TXT", "P.svg", "P_t.dat", "Q.TXT", "Q_t.dat"}));
}

// --- The batch form's outputs compared by file -------------------------------------

// An existing output reached by two paths (a directory bound onto another)
// is one file: the run is refused before anything is written.
TEST(BatchOutputs, OneExistingFileByTwoPathsIsAClash)
{
    if (!mount_namespace_available()) GTEST_SKIP() << "this system lets no test make a mount namespace";
    ScratchDir dir;
    fs::create_directory(dir.path / "A");
    fs::create_directory(dir.path / "B");
    dir.write("A/P.TXT", "X100\n");
    dir.write("A/P.NC", "X200\n");
    dir.write("A/P_t.dat", earlier_file);
    const CommandRun run = run_command(
        dir.path,
        {"-rm", "/bin/sh", "-c", "mount --bind A B && exec \"$0\" -c 1 -t T1 -s 0,0,0 A/P.TXT B/P.NC", NC2CL_BINARY},
        "", "/usr/bin/unshare");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "nc2cl: A/P.TXT and B/P.NC would both write B/P_t.dat; nothing was converted\n");
    EXPECT_EQ(dir.read("A/P_t.dat"), earlier_file);
}

// Windows names are one file whatever their case: Q.TXT and q.dat both
// write Q_t.dat there, and are two files elsewhere.
TEST(BatchOutputs, NamesThatDifferInCaseAreOneFileOnWindows)
{
    ScratchDir dir;
    dir.write("Q.TXT", "X100\n");
    dir.write("q.dat", "X200\n");
    const CommandRun run = run_command(dir.path, with(answers, {"Q.TXT", "q.dat"}));
    if (testing_windows_build()) {
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "nc2cl: Q.TXT and q.dat would both write q_t.dat; nothing was converted\n");
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"Q.TXT", "q.dat"}));
    } else {
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(dir.read("Q_t.dat"), converted("X100\n"));
        EXPECT_EQ(dir.read("q_t.dat"), converted("X200\n"));
    }
}

// --- ncsplit's FIXED.TXT ------------------------------------------------------------

const std::string bad_arc = "G03 X-3500 Y500 I2000 J1500\n";

TEST(NcsplitFixedFile, KeepsItsModeAndOwner)
{
    if (testing_windows_build_of(NCSPLIT_BINARY)) GTEST_SKIP() << "Windows files have no Unix mode and owner";
    ScratchDir dir;
    dir.write("PART.TXT", bad_arc);
    dir.write("FIXED.TXT", "an older repair\n");
    fs::permissions(dir.path / "FIXED.TXT", static_cast<fs::perms>(0600));
    const bool may_give_owner = ::geteuid() == 0;
    if (may_give_owner) {
        ASSERT_EQ(::chown((dir.path / "FIXED.TXT").c_str(), 4321, 8765), 0);
    }
    const CommandRun run = run_command(dir.path, {"-f", "PART.TXT", "FIXED.TXT"}, "", NCSPLIT_BINARY);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(dir.read("FIXED.TXT"), "an older repair\n");
    EXPECT_EQ(mode_of(dir.path / "FIXED.TXT"), 0600u);
    struct stat status {};
    ASSERT_EQ(::stat((dir.path / "FIXED.TXT").c_str(), &status), 0);
    if (may_give_owner) {
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 8765u);
    }
}

// SIGTERM while FIXED.TXT is written: the earlier repair stays, and no
// temporary file is left. The write of a large repair is caught as it goes.
TEST(NcsplitFixedFile, ASignalDuringTheWriteLeavesNoTemporary)
{
    if (testing_windows_build_of(NCSPLIT_BINARY)) GTEST_SKIP() << "a POSIX signal; the Windows build has Ctrl-C";
    std::string program = bad_arc;
    for (int k = 0; k < 3000000; ++k) program += "G01 X100\n";
    for (int attempt = 0; attempt < 5; ++attempt) {
        ScratchDir dir;
        dir.write("PART.TXT", program);
        dir.write("FIXED.TXT", "an older repair\n");
        PtyOptions options;
        options.args = {"-f", "PART.TXT", "FIXED.TXT"};
        options.stderr_to_terminal = false;
        PtyRun run = pty_start(dir.path, NCSPLIT_BINARY, options);
        // Watched until it ends, however slow the build (a sanitizer's is).
        bool caught = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!caught && std::chrono::steady_clock::now() < deadline) {
            caught = other_names(dir, {"PART.TXT", "FIXED.TXT"}).size() == 1;
            if (!caught && pty_exits_within(run, 0)) break;
        }
        if (caught) ::kill(run.child, SIGTERM);
        pty_finish(run, 60000);
        if (!caught || run.stop_signal != SIGTERM) continue; // finished before the signal: once more
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"FIXED.TXT", "PART.TXT"}));
        EXPECT_EQ(dir.read("FIXED.TXT"), "an older repair\n");
        return;
    }
    FAIL() << "ncsplit wrote FIXED.TXT too fast to be stopped while writing it";
}

} // namespace

// The safety of the files the programs write, against other users and odd
// file systems, through the real binaries: a link another user planted in a
// shared directory is not followed; two outputs that would land on one file
// are seen before either exists; the temporary file is never readable by
// others; a finished file is on the disk before it takes its name; a
// directory that only appends, a long name, names taken beforehand and a
// mount on the output are each handled or named; and Windows device names
// are refused as outputs as they are as inputs.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/case_name.h"
#include "support/cp866_text.h"
#include "support/held_dialogue.h"
#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> answers = {"-c", "1", "-t", "T1", "-s", "0,0,0"};
const std::string program_text = "G01 X100 Y200\nX300\n";
const std::string bad_arc = "G03 X-3500 Y500 I2000 J1500\n";
// The head of a picture of clview's own, which clview may replace; nc2cl
// and ncsplit care nothing for what an earlier file holds.
const std::string earlier_file =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\">\n"
    "<title>an earlier file: the path in the XY plane</title>\n";

mode_t mode_of(const fs::path& file)
{
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 07777;
}

bool runs(const std::vector<std::string>& command)
{
    ScratchDir dir;
    return run_command(dir.path, std::vector<std::string>(command.begin() + 1, command.end()), "",
                       command.front().c_str())
               .exit_status == 0;
}

// --- Who runs: another user, as a shop's colleague would -------------------------

constexpr uid_t runner = 65534;   // the user who runs the program
constexpr uid_t stranger = 65533; // another user, who plants links

const char* const setpriv = "/usr/bin/setpriv";

std::vector<std::string> as_runner(const char* binary, const std::vector<std::string>& args)
{
    std::vector<std::string> words = {"--reuid=65534", "--regid=65534", "--clear-groups"};
    const std::vector<std::string> command = command_words(binary, args);
    words.insert(words.end(), command.begin(), command.end());
    return words;
}

// Why runs as another user cannot be made here, or empty when they can.
std::string why_no_other_user()
{
    if (::geteuid() != 0) return "only root may run a program as another user";
    if (!fs::exists(setpriv)) return "setpriv is not installed";
    if (!runs({setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "/bin/true"}))
        return "this system lets no process change its user";
    return "";
}

// A directory every user may enter, with a sticky directory in it that every
// user may write (as /tmp is), owned by root, and the runner's own HOME.
struct SharedPlace {
    ScratchDir dir;
    fs::path shared;
    SharedPlace() : shared(dir.path / "shared")
    {
        fs::permissions(dir.path, static_cast<fs::perms>(0755));
        fs::create_directory(shared);
        fs::permissions(shared, static_cast<fs::perms>(01777));
        fs::create_directory(dir.path / "HOME");
        own(dir.path / "HOME", runner);
    }
    void own(const fs::path& file, uid_t user) const { EXPECT_EQ(::lchown(file.c_str(), user, user), 0) << file; }
    // A file of `user` that every user may read.
    void write(const std::string& name, const std::string& bytes, uid_t user) const
    {
        dir.write(name, bytes);
        fs::permissions(dir.path / name, static_cast<fs::perms>(0644));
        own(dir.path / name, user);
    }
};

struct LinkProgram {
    const char* name;
    const char* binary;
    std::vector<std::string> args;      // run in shared/, P_t.dat the output, a link
    const char* refusal;                // said on standard output or standard error
    std::vector<std::string> into_link; // the same with the output in OUT/, a link to a directory
    const char* refusal_into_link;
};

const LinkProgram link_programs[] = {
    {"nc2cl", NC2CL_BINARY, with(answers, {"P.TXT"}),
     "P_t.dat: Не может записать выходной файл ! (ссылку в общем каталоге сделал другой пользователь)\n",
     with(answers, {"-o", "OUT", "P.TXT"}),
     "OUT/P_t.dat: Не может записать выходной файл ! (ссылку в общем каталоге сделал другой пользователь)\n"},
    {"ncsplit",
     NCSPLIT_BINARY,
     {"-f", "A.TXT", "P_t.dat"},
     "ncsplit: will not follow a link of P_t.dat: another user made it in a shared directory\n",
     {"-f", "A.TXT", "OUT/P_t.dat"},
     "ncsplit: will not follow a link of OUT/P_t.dat: another user made it in a shared directory\n"},
    {"clview_picture",
     CLVIEW_BINARY,
     {"--svg", "P_t.dat", "F_t.dat"},
     "clview: cannot create P_t.dat: ",
     {"--svg", "OUT/P_t.dat", "F_t.dat"},
     "clview: cannot create OUT/P_t.dat: "},
};

// Sets up shared/ with the inputs of every program: P.TXT, A.TXT (an arc to
// split) and F_t.dat (a cutter-location file), readable by the runner.
void prepare_inputs(const SharedPlace& place)
{
    place.write("shared/P.TXT", program_text, runner);
    place.write("shared/A.TXT", bad_arc, runner);
    place.dir.write("shared/F.TXT", program_text);
    ASSERT_EQ(run_command(place.shared, with(answers, {"F.TXT"})).exit_status, 0);
    fs::remove(place.shared / "F.TXT");
    fs::permissions(place.shared / "F_t.dat", static_cast<fs::perms>(0644));
}

CommandRun run_as_runner(const SharedPlace& place, const LinkProgram& program)
{
    return run_command(place.shared, as_runner(program.binary, program.args), "", setpriv);
}

class LinkInASharedDirectory : public ::testing::TestWithParam<LinkProgram> {};

// P_t.dat -> ../HOME/VICTIM, made by another user: the runner may write
// VICTIM, but never through a link that someone else left for them.
TEST_P(LinkInASharedDirectory, OfAnotherUserIsNotFollowed)
{
    const std::string why = why_no_other_user();
    if (!why.empty()) GTEST_SKIP() << why;
    const LinkProgram& program = GetParam();
    SharedPlace place;
    prepare_inputs(place);
    place.write("HOME/VICTIM", earlier_file, runner);
    fs::create_symlink("../HOME/VICTIM", place.shared / "P_t.dat");
    place.own(place.shared / "P_t.dat", stranger);
    const CommandRun run = run_as_runner(place, program);
    EXPECT_EQ(run.exit_status, 1) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(cp866(program.refusal)), std::string::npos) << run.out << run.err;
    EXPECT_EQ(place.dir.read("HOME/VICTIM"), earlier_file);
    EXPECT_TRUE(fs::is_symlink(place.shared / "P_t.dat"));
    EXPECT_EQ(place.dir.names(), (std::vector<std::string>{"HOME", "shared"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(place.dir.path / "HOME"), fs::directory_iterator()), 1);
}

// A link that leads nowhere yet would create a file wherever it points.
TEST_P(LinkInASharedDirectory, OfAnotherUserLeadingNowhereCreatesNothing)
{
    const std::string why = why_no_other_user();
    if (!why.empty()) GTEST_SKIP() << why;
    const LinkProgram& program = GetParam();
    SharedPlace place;
    prepare_inputs(place);
    fs::create_symlink("../HOME/PLANTED", place.shared / "P_t.dat");
    place.own(place.shared / "P_t.dat", stranger);
    const CommandRun run = run_as_runner(place, program);
    EXPECT_EQ(run.exit_status, 1) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(cp866(program.refusal)), std::string::npos) << run.out << run.err;
    EXPECT_FALSE(fs::exists(place.dir.path / "HOME" / "PLANTED"));
}

// OUT -> ../HOME, made by another user: an output named OUT/P_t.dat would
// land in HOME, or wherever else the link points.
TEST_P(LinkInASharedDirectory, ToADirectoryOfAnotherUserIsNotPassed)
{
    const std::string why = why_no_other_user();
    if (!why.empty()) GTEST_SKIP() << why;
    const LinkProgram& program = GetParam();
    SharedPlace place;
    prepare_inputs(place);
    fs::create_symlink("../HOME", place.shared / "OUT");
    place.own(place.shared / "OUT", stranger);
    const CommandRun run = run_command(place.shared, as_runner(program.binary, program.into_link), "", setpriv);
    EXPECT_EQ(run.exit_status, 1) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(cp866(program.refusal_into_link)), std::string::npos) << run.out << run.err;
    EXPECT_TRUE(fs::is_empty(place.dir.path / "HOME"));
    // The runner's own link to the directory is passed.
    place.own(place.shared / "OUT", runner);
    const CommandRun own = run_command(place.shared, as_runner(program.binary, program.into_link), "", setpriv);
    EXPECT_EQ(own.exit_status, 0) << own.out << own.err;
    EXPECT_TRUE(fs::exists(place.dir.path / "HOME" / "P_t.dat"));
}

// The runner's own link, and the directory owner's, are followed as always.
TEST_P(LinkInASharedDirectory, OfTheRunnerOrTheDirectoryOwnerIsFollowed)
{
    const std::string why = why_no_other_user();
    if (!why.empty()) GTEST_SKIP() << why;
    const LinkProgram& program = GetParam();
    for (const uid_t maker : {runner, uid_t{0}}) {
        SharedPlace place;
        prepare_inputs(place);
        place.write("HOME/VICTIM", earlier_file, runner);
        fs::create_symlink("../HOME/VICTIM", place.shared / "P_t.dat");
        place.own(place.shared / "P_t.dat", maker);
        const CommandRun run = run_as_runner(place, program);
        EXPECT_EQ(run.exit_status, 0) << maker << run.out << run.err;
        EXPECT_NE(place.dir.read("HOME/VICTIM"), earlier_file) << maker;
        EXPECT_TRUE(fs::is_symlink(place.shared / "P_t.dat")) << maker;
    }
}

INSTANTIATE_TEST_SUITE_P(Security, LinkInASharedDirectory, ::testing::ValuesIn(link_programs), case_name<LinkProgram>);

// --- Two outputs that would land on one file, neither there yet ----------------------

bool mount_namespace_available()
{
    ScratchDir dir;
    return run_command(dir.path, {"-rm", "/bin/sh", "-c", "touch a b && mount --bind a b"}, "", "/usr/bin/unshare")
               .exit_status == 0;
}

// b2 bound onto b1: b1/A_t.dat and b2/A_t.dat are one file.
TEST(OutputsThatAreOneFile, ByADirectoryBoundOntoAnotherAreAClash)
{
    if (!mount_namespace_available()) GTEST_SKIP() << "this system lets no test make a mount namespace";
    ScratchDir dir;
    fs::create_directory(dir.path / "b1");
    fs::create_directory(dir.path / "b2");
    dir.write("b1/A.1.TXT", "X100\n");
    dir.write("b1/A.2.TXT", "X200\n");
    const CommandRun run =
        run_command(dir.path,
                    {"-rm", "/bin/sh", "-c",
                     "mount --bind b1 b2 && exec \"$0\" -c 1 -t T1 -s 0,0,0 b1/A.1.TXT b2/A.2.TXT", NC2CL_BINARY},
                    "", "/usr/bin/unshare");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "nc2cl: b1/A.1.TXT and b2/A.2.TXT would both write b2/A_t.dat; nothing was converted\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_FALSE(dir.exists("b1/A_t.dat"));
}

// P_t.dat leads to Q_t.dat, which is still to be written: P.TXT and Q.TXT
// would both write it.
TEST(OutputsThatAreOneFile, ByALinkToANameStillToBeWrittenAreAClash)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    dir.write("Q.TXT", "X200\n");
    fs::create_symlink("Q_t.dat", dir.path / "P_t.dat");
    const CommandRun run = run_command(dir.path, with(answers, {"P.TXT", "Q.TXT"}));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "nc2cl: P.TXT and Q.TXT would both write Q_t.dat; nothing was converted\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat", "Q.TXT"}));
}

// Two directories that only look alike stay two places.
TEST(OutputsThatAreOneFile, TwoDirectoriesOfOneNameAreNone)
{
    ScratchDir dir;
    fs::create_directories(dir.path / "x" / "A");
    fs::create_directories(dir.path / "y" / "A");
    dir.write("x/A/P.TXT", "X100\n");
    dir.write("y/A/P.NC", "X200\n");
    const CommandRun run = run_command(dir.path, with(answers, {"x/A/P.TXT", "y/A/P.NC"}));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(dir.exists("x/A/P_t.dat"));
    EXPECT_TRUE(dir.exists("y/A/P_t.dat"));
}

// --- The temporary file is its owner's alone until it gets its permissions -----------

// A sanitizer build's leak check cannot run under a tracer: off for the
// traced program (elsewhere the setting is ignored).
const char* const no_leak_check_under_trace = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"; "
                                              "export ASAN_OPTIONS; ";

// Why strace cannot run a program here, or empty when it can.
std::string why_no_strace()
{
    if (!fs::exists("/usr/bin/strace")) return "strace is not installed";
    if (!runs({"/usr/bin/strace", "-f", "-o", "/dev/null", "/bin/true"}))
        return "this system lets no process trace another";
    return "";
}

struct WriterCase {
    const char* name;
    const char* binary;
    std::vector<std::string> args; // writes OUT in the scratch directory, which holds P.TXT, A.TXT and F_t.dat
    const char* output;
};

const WriterCase writers[] = {
    {"nc2cl", NC2CL_BINARY, with(answers, {"P.TXT"}), "P_t.dat"},
    {"ncsplit", NCSPLIT_BINARY, {"-f", "A.TXT", "FIXED.TXT"}, "FIXED.TXT"},
    {"clview_picture", CLVIEW_BINARY, {"--svg", "P.svg", "F_t.dat"}, "P.svg"},
};

void prepare_writer_inputs(const ScratchDir& dir)
{
    dir.write("P.TXT", program_text);
    dir.write("A.TXT", bad_arc);
    dir.write("F.TXT", program_text);
    ASSERT_EQ(run_command(dir.path, with(answers, {"F.TXT"})).exit_status, 0);
    fs::remove(dir.path / "F.TXT");
}

class TemporaryFile : public ::testing::TestWithParam<WriterCase> {};

// Every attempt to give the file its permissions fails (strace makes it
// so): what the file was made with then shows, and it must be readable by
// its owner alone, for another user may open it in the moment before it
// gets its permissions and read all of it through that descriptor.
TEST_P(TemporaryFile, IsMadeReadableByItsOwnerAlone)
{
    const std::string why = why_no_strace();
    if (!why.empty()) GTEST_SKIP() << why;
    const WriterCase& c = GetParam();
    for (const bool earlier : {true, false}) {
        ScratchDir dir;
        prepare_writer_inputs(dir);
        if (earlier) {
            dir.write(c.output, earlier_file);
            fs::permissions(dir.path / c.output, static_cast<fs::perms>(0600));
        }
        std::string command = std::string(no_leak_check_under_trace) +
                              "umask 022 && exec /usr/bin/strace -f -o /dev/null -e trace=fchmod "
                              "-e inject=fchmod:error=EPERM";
        for (const std::string& word : command_words(c.binary, c.args)) command += " '" + word + "'";
        const CommandRun run = run_command(dir.path, {"-c", command}, "", "/bin/sh");
        EXPECT_EQ(run.exit_status, 0) << earlier << run.out << run.err;
        EXPECT_EQ(mode_of(dir.path / c.output) & 077, 0u) << earlier << " " << std::oct << mode_of(dir.path / c.output);
    }
}

INSTANTIATE_TEST_SUITE_P(Confidentiality, TemporaryFile, ::testing::ValuesIn(writers), case_name<WriterCase>);

// --- A finished file is on the disk before it takes its name ---------------------------

// The system calls of a run, one a line, as strace tells them.
std::vector<std::string> traced_calls(const ScratchDir& dir, const char* binary, const std::vector<std::string>& args,
                                      const std::string& replies = "")
{
    std::string command = std::string(no_leak_check_under_trace) +
                          "exec /usr/bin/strace -f -qq -o TRACE -e trace=fsync,fdatasync,rename,renameat,renameat2";
    for (const std::string& word : command_words(binary, args)) command += " '" + word + "'";
    const CommandRun run = run_command(dir.path, {"-c", command}, replies, "/bin/sh");
    EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
    std::vector<std::string> calls;
    std::istringstream trace(dir.read("TRACE"));
    fs::remove(dir.path / "TRACE");
    for (std::string line; std::getline(trace, line);) {
        if (line.find("resumed>") != std::string::npos) continue; // the end of a call already counted
        if (line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos)
            calls.push_back("sync");
        else if (line.find("rename") != std::string::npos)
            calls.push_back("rename");
    }
    return calls;
}

class FinishedFile : public ::testing::TestWithParam<WriterCase> {};

TEST_P(FinishedFile, IsSyncedBeforeItsRenameAndItsDirectoryAfter)
{
    const std::string why = why_no_strace();
    if (!why.empty()) GTEST_SKIP() << why;
    const WriterCase& c = GetParam();
    ScratchDir dir;
    prepare_writer_inputs(dir);
    EXPECT_EQ(traced_calls(dir, c.binary, c.args), (std::vector<std::string>{"sync", "rename", "sync"}));
    EXPECT_TRUE(dir.exists(c.output));
}

INSTANTIATE_TEST_SUITE_P(Durability, FinishedFile, ::testing::ValuesIn(writers), case_name<WriterCase>);

TEST(FinishedFileOfTheDialogue, IsSyncedBeforeItsRenameAndItsDirectoryAfter)
{
    const std::string why = why_no_strace();
    if (!why.empty()) GTEST_SKIP() << why;
    ScratchDir dir;
    dir.write("P.TXT", program_text);
    EXPECT_EQ(traced_calls(dir, NC2CL_BINARY, {}, "P.TXT 1 T1 0 0 0\n"),
              (std::vector<std::string>{"sync", "rename", "sync"}));
    EXPECT_TRUE(dir.exists("P_t.dat"));
}

// --no-sync gives it up in the batch form: the same files, nothing synced.
TEST(NoSync, LeavesTheBatchsFilesTheSameAndUnsynced)
{
    const std::string why = why_no_strace();
    if (!why.empty()) GTEST_SKIP() << why;
    ScratchDir dir;
    dir.write("P.TXT", program_text);
    dir.write("Q.TXT", "X100\n");
    EXPECT_EQ(traced_calls(dir, NC2CL_BINARY, with(answers, {"--no-sync", "P.TXT", "Q.TXT"})),
              (std::vector<std::string>{"rename", "rename"}));
    const std::string p = dir.read("P_t.dat");
    const std::string q = dir.read("Q_t.dat");
    ScratchDir synced;
    synced.write("P.TXT", program_text);
    synced.write("Q.TXT", "X100\n");
    ASSERT_EQ(run_command(synced.path, with(answers, {"P.TXT", "Q.TXT"})).exit_status, 0);
    EXPECT_EQ(p, synced.read("P_t.dat"));
    EXPECT_EQ(q, synced.read("Q_t.dat"));
}

// --- A directory that only appends (chattr +a) -------------------------------------

// A subdirectory set append-only for the test, and set back before it is removed.
struct AppendOnly {
    fs::path directory;
    bool set = false;
    explicit AppendOnly(const fs::path& path) : directory(path)
    {
        set = run_command(directory, {"+a", directory.string()}, "", "/usr/bin/chattr").exit_status == 0;
    }
    ~AppendOnly()
    {
        if (set) run_command(directory, {"-a", directory.string()}, "", "/usr/bin/chattr");
    }
};

class AppendOnlyDirectory : public ::testing::TestWithParam<WriterCase> {};

std::vector<std::string> names_in(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Nothing there can be renamed or removed: the file is written in place, as
// before there were temporary files, and nothing else is left.
TEST_P(AppendOnlyDirectory, GetsItsFileWrittenInPlaceAndNoTemporary)
{
    if (!fs::exists("/usr/bin/chattr")) GTEST_SKIP() << "chattr is not installed";
    const WriterCase& c = GetParam();
    for (const bool earlier : {false, true}) {
        ScratchDir dir;
        prepare_writer_inputs(dir);
        fs::create_directory(dir.path / "AO");
        for (const char* input : {"P.TXT", "A.TXT", "F_t.dat"}) fs::copy(dir.path / input, dir.path / "AO" / input);
        ASSERT_EQ(run_command(dir.path, c.args, "", c.binary).exit_status, 0);
        const std::string expected = dir.read(c.output);
        if (earlier) dir.write(std::string("AO/") + c.output, earlier_file);
        std::vector<std::string> names = names_in(dir.path / "AO");
        if (!earlier) names.push_back(c.output);
        std::sort(names.begin(), names.end());
        AppendOnly only(dir.path / "AO");
        if (!only.set) GTEST_SKIP() << "this file system takes no chattr +a";
        const CommandRun run = run_command(dir.path / "AO", c.args, "", c.binary);
        EXPECT_EQ(run.exit_status, 0) << earlier << run.out << run.err;
        EXPECT_EQ(dir.read(std::string("AO/") + c.output), expected) << earlier;
        EXPECT_EQ(names_in(dir.path / "AO"), names) << earlier;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, AppendOnlyDirectory, ::testing::ValuesIn(writers), case_name<WriterCase>);

// --- Long names, names taken beforehand, a mount on the output ----------------------

struct LongNameCase {
    const char* name;
    const char* binary;
    std::vector<std::string> before; // the arguments before the output's name
    std::vector<std::string> after;
    const char* ending; // of the output's name
};

const LongNameCase long_name_writers[] = {
    {"ncsplit", NCSPLIT_BINARY, {"-f", "A.TXT"}, {}, ".TXT"},
    {"clview_picture", CLVIEW_BINARY, {"--svg"}, {"F_t.dat"}, ".svg"},
};

class LongOutputName : public ::testing::TestWithParam<LongNameCase> {};

// A name up to the system's 255 bytes is a name like any other: the
// temporary beside it is cut to fit, and only the output's own limit refuses.
TEST_P(LongOutputName, IsWrittenUpToTheLimitOfAName)
{
    const LongNameCase& c = GetParam();
    for (const std::size_t length : {std::size_t{240}, std::size_t{250}, std::size_t{255}, std::size_t{256}}) {
        ScratchDir dir;
        prepare_writer_inputs(dir);
        const std::string output = std::string(length - std::string(c.ending).size(), 'L') + c.ending;
        const std::vector<std::string> before = dir.names();
        const CommandRun run = run_command(dir.path, with(with(c.before, {output}), c.after), "", c.binary);
        if (length <= 255) {
            EXPECT_EQ(run.exit_status, 0) << length << run.err;
            EXPECT_TRUE(dir.exists(output)) << length;
            EXPECT_EQ(dir.names().size(), before.size() + 1) << length;
        } else {
            EXPECT_EQ(run.exit_status, 1) << length;
            EXPECT_EQ(dir.names(), before) << length;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LongOutputName, ::testing::ValuesIn(long_name_writers), case_name<LongNameCase>);

// Another user who knows the process number makes the temporary names it
// would try, a count after it: none of them is the one it takes.
TEST(TemporaryNames, MadeBeforehandByTheNumberOfTheProcessTakeNothing)
{
    if (testing_windows_build()) GTEST_SKIP() << "the process number of a Linux process";
    ScratchDir dir;
    dir.write("P.TXT", program_text);
    dir.write("CONSOLE", "");
    HeldDialogue held = start_held_dialogue(dir, (dir.path / "CONSOLE").c_str());
    ASSERT_GT(held.child, 0);
    for (int k = 1; k <= 100; ++k)
        dir.write("P_t.dat.nc2cl-" + std::to_string(held.child) + "-" + std::to_string(k), "");
    const std::vector<std::string> planted = dir.names();
    const std::string replies = "P.TXT 1 T1 0 0 0\n";
    ASSERT_EQ(::write(held.replies, replies.data(), replies.size()), static_cast<ssize_t>(replies.size()));
    ::close(held.replies);
    int status = 0;
    while (::waitpid(held.child, &status, 0) < 0 && errno == EINTR) {}
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dir.read("CONSOLE");
    EXPECT_NE(dir.read("CONSOLE").find(cp866("Файл P_t.dat записан на диск!")), std::string::npos)
        << dir.read("CONSOLE");
    EXPECT_EQ(dir.names().size(), planted.size() + 1);
}

// An output the system will not let be written says why, in brackets.
TEST(RefusedOutput, SaysWhyInTheBatchForm)
{
    if (!mount_namespace_available()) GTEST_SKIP() << "this system lets no test make a mount namespace";
    ScratchDir dir;
    dir.write("P.TXT", program_text);
    dir.write("P_t.dat", earlier_file);
    dir.write("OTHER", "another file\n");
    // A file mounted on the output: the rename onto it is refused as busy.
    const CommandRun run = run_command(
        dir.path,
        {"-rm", "/bin/sh", "-c", "mount --bind OTHER P_t.dat && exec \"$0\" -c 1 -t T1 -s 0,0,0 P.TXT", NC2CL_BINARY},
        "", "/usr/bin/unshare");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, cp866("P_t.dat: Не может записать выходной файл ! (файл занят: это точка монтирования)\n"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"OTHER", "P.TXT", "P_t.dat"}));
    EXPECT_EQ(dir.read("P_t.dat"), earlier_file);
}

TEST(RefusedOutput, SaysWhyForADirectoryTheRunnerMayNotWrite)
{
    const std::string why = why_no_other_user();
    if (!why.empty()) GTEST_SKIP() << why;
    SharedPlace place;
    fs::create_directory(place.dir.path / "LOCKED");
    fs::permissions(place.dir.path / "LOCKED", static_cast<fs::perms>(0755));
    place.write("LOCKED/P.TXT", program_text, 0);
    const CommandRun run =
        run_command(place.dir.path / "LOCKED", as_runner(NC2CL_BINARY, with(answers, {"P.TXT"})), "", setpriv);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, cp866("P_t.dat: Не может записать выходной файл ! (нет доступа)\n"));
}

// --- Windows device names as outputs ------------------------------------------------

struct DeviceOutputCase {
    const char* name;
    const char* binary;
    std::vector<std::string> before; // the arguments before the output's name
    std::vector<std::string> after;
};

const DeviceOutputCase device_writers[] = {
    {"ncsplit", NCSPLIT_BINARY, {"A.TXT"}, {}},
    {"clview_picture", CLVIEW_BINARY, {"--svg"}, {"F_t.dat"}},
};

class WindowsDeviceOutputs : public ::testing::TestWithParam<DeviceOutputCase> {};

// NUL swallows the file and AUX or COM1 waits for a line: the run would end
// with status 0 and nothing written. Refused as such names are as inputs.
TEST_P(WindowsDeviceOutputs, AreRefused)
{
    const DeviceOutputCase& c = GetParam();
    if (!testing_windows_build_of(c.binary)) GTEST_SKIP() << "Windows device names: the Windows build's";
    ScratchDir dir;
    prepare_writer_inputs(dir);
    for (const char* device : {"AUX.TXT", "COM1.svg", "NUL", "nul.txt", "LPT1", "CON.svg", "SUB\\PRN.TXT"}) {
        const std::vector<std::string> before = dir.names();
        const CommandRun run = run_command(dir.path, with(with(c.before, {device}), c.after), "", c.binary);
        EXPECT_EQ(run.exit_status, 1) << device << run.err;
        EXPECT_NE(run.err.find(c.binary == std::string(NCSPLIT_BINARY) ? "the system keeps the name for a device\n"
                                                                       : "clview: cannot create "),
                  std::string::npos)
            << device << run.err;
        EXPECT_EQ(dir.names(), before) << device;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, WindowsDeviceOutputs, ::testing::ValuesIn(device_writers),
                         case_name<DeviceOutputCase>);

} // namespace

// Every refusal of a file says why, in the system's words: nc2cl's batch
// line after "Не может записать выходной файл !", clview's "cannot create"
// and "cannot open"; a directory given as a part program is told as one.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

// Shared by the tests below: each joins it through with() to its own file names, so the runs
// differ only in the files named and the directory prepared.
const std::vector<std::string> answers = {"-c", "2", "-t", "T", "-s", "0,0,0"};

TEST(BatchRefusalReasons, AnOutputThatIsADirectory)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    // The directory takes the name the converter derives from P.TXT, the stem plus _t.dat, so the
    // input can be read and only creating the output fails.
    std::filesystem::create_directory(dir.path / "P_t.dat");
    const CommandRun run = run_command(dir.path, with(answers, {"P.TXT"}));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "P_t.dat: " + cp866("Не может записать выходной файл !") + cp866(" (это каталог)\n"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path / "P_t.dat"));
}

TEST(BatchRefusalReasons, AnOutputInADirectoryThatMayNotBeWritten)
{
    if (testing_windows_build()) GTEST_SKIP() << "Unix permissions";
    // Root passes over permission bits, so the converter has to run as another user, and only root
    // can switch to one.
    if (::geteuid() != 0) GTEST_SKIP() << "runs the converter as nobody, which only root may";
    if (!std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv (util-linux) changes the user";
    ScratchDir dir;
    std::filesystem::create_directory(dir.path / "ro");
    dir.write("ro/P.TXT", "X100\n");
    // User 65534 must be able to pass through the scratch directory; the one barrier left is ro,
    // whose 0555 allows reading and searching but no new file.
    std::filesystem::permissions(dir.path, std::filesystem::perms::all);
    std::filesystem::permissions(dir.path / "ro", static_cast<std::filesystem::perms>(0555));
    // setpriv is the command run, and the converter with its arguments follows its options.
    // Clearing the groups keeps root's supplementary groups from granting access.
    std::vector<std::string> args = {"--reuid=65534", "--regid=65534", "--clear-groups", NC2CL_BINARY};
    args = with(with(args, answers), {"ro/P.TXT"});
    const CommandRun run = run_command(dir.path, args, "", "/usr/bin/setpriv");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "ro/P_t.dat: " + cp866("Не может записать выходной файл !") + cp866(" (нет доступа)\n"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ro"}));
}

TEST(BatchRefusalReasons, ADirectoryAsAPartProgramIsToldAsOne)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir.path / "many");
    dir.write("many/P.TXT", "X100\n");
    // Each spelling gets its own line, named as given, so one refusal does not stop the next. The
    // exact output also shows that P.TXT inside many is not converted.
    const CommandRun run = run_command(dir.path, with(answers, {".", "many", "many/", ".."}));
    EXPECT_EQ(run.exit_status, 1);
    const std::string directory = cp866(": Входной файл - это каталог!\n");
    EXPECT_EQ(run.out, "." + directory + "many" + directory + "many/" + directory + ".." + directory);
    EXPECT_FALSE(dir.exists("_t.dat"));
    EXPECT_FALSE(dir.exists("many_t.dat"));
}

TEST(ClviewRefusalReasons, SayWhyAFileCannotBeOpenedOrCreated)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    // Makes the P_t.dat that the later runs read; without it they would fail for another reason.
    ASSERT_EQ(run_command(dir.path, with(answers, {"P.TXT"})).exit_status, 0);
    CommandRun run = run_command(dir.path, {"NONE_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "clview: cannot open NONE_t.dat: No such file or directory\n");
    run = run_command(dir.path, {"--program", "NONE.TXT", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("cannot open the part program NONE.TXT: No such file or directory"), std::string::npos)
        << run.err;
    // P_t.dat is readable here, so the missing directory NO is what stops the drawing.
    run = run_command(dir.path, {"--svg", "NO/P.svg", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "clview: cannot create NO/P.svg: No such file or directory\n");
}

} // namespace

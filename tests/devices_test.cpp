// Devices given as a part program or a cutter-location file: a terminal, a
// serial line, /dev/zero or /dev/null (NUL.TXT, AUX.TXT, COM1.TXT on
// Windows) never hold what was meant, and reading some of them never ends.
// Each of the three programs refuses them as it refuses a missing file. A
// named pipe a program arrives through stays readable.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/case_name.h"
#include "support/cp866_text.h"
#include "support/private_dev.h"
#include "support/run_binary.h"

namespace {

const std::string small_program = "N1 G1 X10 Y20 F100\nN2 X-10\nN3 Y-20\n";

// Each program's command for one file, the file's name standing last or
// first as the program takes it.
struct ProgramCase {
    const char* name;
    const char* binary;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

const ProgramCase programs[] = {
    {"nc2cl", NC2CL_BINARY, {"-c", "H55", "-t", "T5", "-s", "0,0,0"}, {}},
    {"clview", CLVIEW_BINARY, {}, {}},
    {"clview_program", CLVIEW_BINARY, {"--program"}, {"P_t.dat"}},
    {"ncsplit", NCSPLIT_BINARY, {}, {"FIXED.TXT"}},
};

CommandRun run_on(const ScratchDir& dir, const ProgramCase& program, const std::string& file)
{
    std::vector<std::string> args = program.before;
    args.push_back(file);
    args.insert(args.end(), program.after.begin(), program.after.end());
    // A device of /dev is named in a /dev of the run's own: the converter's
    // output for /dev/zero would be /dev/zero_t.dat.
    if (file.rfind("/dev/", 0) == 0 && file != "/dev/stdin")
        return run_with_private_dev(dir.path, program.binary, args);
    return run_command(dir.path, args, "", program.binary);
}

// What the program says and returns for a file that is not there, with the
// name put in place of the missing one's.
CommandRun as_if_missing(const ScratchDir& dir, const ProgramCase& program, const std::string& name)
{
    const std::string missing = "GONE" + std::string(name.size() > 4 ? name.size() - 4 : 0, 'E');
    CommandRun run = run_on(dir, program, missing);
    // All three show a name as given where it is plain ASCII, a backslash too.
    const std::string& shown = name;
    for (std::string* text : {&run.out, &run.err}) {
        for (std::size_t at = text->find(missing); at != std::string::npos; at = text->find(missing, at + shown.size()))
            text->replace(at, missing.size(), shown);
    }
    return run;
}

void expect_refused_as_missing(const ScratchDir& dir, const ProgramCase& program, const std::string& device)
{
    const std::vector<std::string> before = dir.names();
    const CommandRun expected = as_if_missing(dir, program, device);
    ASSERT_NE(expected.exit_status, 0);
    const CommandRun run = run_on(dir, program, device);
    EXPECT_EQ(run.exit_status, expected.exit_status) << device;
    EXPECT_EQ(run.out, expected.out) << device;
    EXPECT_EQ(run.err, expected.err) << device;
    EXPECT_EQ(dir.names(), before) << device << ": no file made";
}

// A directory with a cutter-location file P_t.dat for clview --program.
void set_up(ScratchDir& dir)
{
    dir.write("P.TXT", small_program);
    ASSERT_EQ(run_command(dir.path, {"-c", "H55", "-t", "T5", "-s", "0,0,0", "P.TXT"}).exit_status, 0);
    std::filesystem::remove(dir.path / "P.TXT");
}

struct DeviceCase {
    const char* name;
    const char* path;
};

class LinuxDevices : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(LinuxDevices, AreRefusedAsMissingFiles)
{
    if (testing_windows_build_of(GetParam().binary)) GTEST_SKIP() << "Linux devices: the Linux build's own";
    if (!private_dev_available()) GTEST_SKIP() << "this system lets no test make a /dev of its own";
    ScratchDir dir;
    set_up(dir);
    // /dev/tty exists with no terminal of the session: a device all the same.
    for (const char* device : {"/dev/zero", "/dev/null", "/dev/tty", "/dev/urandom"}) {
        expect_refused_as_missing(dir, GetParam(), device);
    }
    // Through a link, and with standard input a device: /dev/stdin is then
    // the device it leads to.
    std::filesystem::create_symlink("/dev/zero", dir.path / "ZERO.TXT");
    expect_refused_as_missing(dir, GetParam(), "ZERO.TXT");
}

INSTANTIATE_TEST_SUITE_P(Devices, LinuxDevices, ::testing::ValuesIn(programs), case_name<ProgramCase>);

class WindowsDeviceNames : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(WindowsDeviceNames, AreRefusedAsMissingFiles)
{
    if (!testing_windows_build_of(GetParam().binary)) GTEST_SKIP() << "Windows device names: the Windows build's";
    ScratchDir dir;
    set_up(dir);
    for (const char* device :
         {"NUL.TXT", "AUX.TXT", "COM1.TXT", "lpt2.nc", "CON", "prn.TXT", "SUB\\NUL.TXT", "C:nul", "CONIN$"}) {
        expect_refused_as_missing(dir, GetParam(), device);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, WindowsDeviceNames, ::testing::ValuesIn(programs), case_name<ProgramCase>);

TEST(DevicesInTheDialogue, AreRefusedAsMissingFiles)
{
    ScratchDir dir;
    const std::string asked = cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n Входной файл не найден!\n");
    if (testing_windows_build()) {
        const BinaryRun run = run_binary(dir.path, "AUX.TXT\n2\nT5\n0 0 0\n");
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.console, asked);
    } else {
        // In a /dev of the run's own: the output of /dev/zero would be /dev/zero_t.dat.
        if (!private_dev_available()) GTEST_SKIP() << "this system lets no test make a /dev of its own";
        const CommandRun run = run_with_private_dev(dir.path, NC2CL_BINARY, {}, "/dev/zero\n2\nT5\n0 0 0\n");
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, asked);
    }
    EXPECT_TRUE(dir.names().empty());
}

// A named pipe whose writer hands the program over in pieces, with pauses.
void feed_slowly(const std::filesystem::path& fifo, const std::string& bytes)
{
    FILE* out = std::fopen(fifo.c_str(), "wb");
    if (out == nullptr) return;
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        std::fwrite(bytes.data() + at, 1, std::min<std::size_t>(7, bytes.size() - at), out);
        std::fflush(out);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::fclose(out);
}

TEST(NamedPipes, StayReadableByTheDialogueAndTheBatchForm)
{
    if (testing_windows_build()) GTEST_SKIP() << "a Linux named pipe";
    ScratchDir dir;
    dir.write("FILE.TXT", small_program);
    ASSERT_EQ(::mkfifo((dir.path / "PIPE.TXT").c_str(), 0600), 0);
    const BinaryRun from_file = run_binary(dir.path, "FILE.TXT 2 T5 0 0 0\n");
    ASSERT_EQ(from_file.exit_status, 0);
    const std::string expected = dir.read("FILE_t.dat");

    std::thread writer(feed_slowly, dir.path / "PIPE.TXT", small_program);
    const BinaryRun dialogue = run_binary(dir.path, "PIPE.TXT 2 T5 0 0 0\n");
    writer.join();
    EXPECT_EQ(dialogue.exit_status, 0);
    EXPECT_EQ(dir.read("PIPE_t.dat"), expected);
    std::filesystem::remove(dir.path / "PIPE_t.dat");

    std::thread batch_writer(feed_slowly, dir.path / "PIPE.TXT", small_program);
    const CommandRun batch = run_command(dir.path, {"-c", "H55", "-t", "T5", "-s", "0,0,0", "PIPE.TXT"});
    batch_writer.join();
    EXPECT_EQ(batch.exit_status, 0) << batch.out;
    EXPECT_EQ(dir.read("PIPE_t.dat"), expected);

    // And the program on standard input, as /dev/stdin: a pipe too.
    std::filesystem::remove(dir.path / "PIPE_t.dat");
    const CommandRun check =
        run_command(dir.path, {"--program", "/dev/stdin", "FILE_t.dat"}, small_program, CLVIEW_BINARY);
    EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
}

} // namespace

namespace {

// A part program whose read fails at its first byte: /proc/self/mem is a
// file that opens, but holds nothing readable at offset 0.
struct ReadErrorCase {
    const char* name;
    const char* binary;
    std::vector<std::string> args;
    int status;
    const char* err;
};

class ReadErrors : public ::testing::TestWithParam<ReadErrorCase> {};

TEST_P(ReadErrors, AreReportedWithoutACrash)
{
    const ReadErrorCase& c = GetParam();
    if (testing_windows_build_of(c.binary)) GTEST_SKIP() << "/proc is Linux's";
    ScratchDir dir;
    set_up(dir);
    std::filesystem::create_symlink("/proc/self/mem", dir.path / "MEM.TXT");
    const CommandRun run = run_command(dir.path, c.args, "", c.binary);
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(dir.exists("FIXED.TXT"));
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadErrors,
                         ::testing::Values(ReadErrorCase{"ncsplit",
                                                         NCSPLIT_BINARY,
                                                         {"MEM.TXT", "FIXED.TXT"},
                                                         1,
                                                         "ncsplit: reading the part program MEM.TXT failed\n"},
                                           ReadErrorCase{"ncsplit_report_only",
                                                         NCSPLIT_BINARY,
                                                         {"--report-only", "MEM.TXT"},
                                                         1,
                                                         "ncsplit: reading the part program MEM.TXT failed\n"},
                                           ReadErrorCase{"clview_inferring_the_controller",
                                                         CLVIEW_BINARY,
                                                         {"--program", "MEM.TXT", "P_t.dat"},
                                                         1,
                                                         "clview: reading the part program MEM.TXT failed\n"},
                                           ReadErrorCase{"clview_given_the_controller",
                                                         CLVIEW_BINARY,
                                                         {"--controller", "2", "--program", "MEM.TXT", "P_t.dat"},
                                                         1,
                                                         "clview: reading the part program MEM.TXT failed\n"},
                                           ReadErrorCase{"clview_cutter_location_file",
                                                         CLVIEW_BINARY,
                                                         {"MEM.TXT"},
                                                         1,
                                                         "clview: MEM.TXT: the file cannot be read\n"}),
                         case_name<ReadErrorCase>);

} // namespace

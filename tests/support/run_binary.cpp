/*
 * Starts programs as child processes for the tests, captures what they write, and keeps the
 * temporary directories they run in. `run_binary` and `run_command` both build the command line
 * with `command_words`, then go through the wine retry to `run_words`, which spawns the child,
 * feeds and drains its pipes, and reaps it. Environment variables, looked up again at each call,
 * decide whether a known binary is replaced by its Windows build. A pipe or spawn that fails
 * throws, while a program that fails only shows in the returned status.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

ScratchDir::ScratchDir()
{
    // mkdtemp overwrites the XXXXXX in place, so the string must be writable and holds the real
    // directory name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "nc2cl-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

ScratchDir::~ScratchDir()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void ScratchDir::write(const std::string& name, std::string_view bytes) const
{
    std::ofstream file(path / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string read_file(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that is not there is no empty file: the test that expects one fails.
    if (!in) ADD_FAILURE() << "no file " << file;
    // ADD_FAILURE records the failure but does not leave the function, so the caller of a missing
    // file still gets an empty string back.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ScratchDir::read(const std::string& name) const { return read_file(path / name); }

std::vector<std::string> ScratchDir::names() const
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        found.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order; sorting lets a test compare the whole
    // list.
    std::sort(found.begin(), found.end());
    return found;
}

bool ScratchDir::exists(const std::string& name) const
{
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling link counts as existing. An error gives
    // a status that `exists` takes as false.
    return std::filesystem::exists(std::filesystem::symlink_status(path / name, ignored));
}

namespace {

// The Windows build of `binary` when one is under test, or null.
const char* windows_build_of(const char* binary)
{
    struct Program {
        const char* linux_binary;
        const char* variable;
    };
    static const Program programs[] = {
        {NC2CL_BINARY, "NC2CL_TEST_EXE"}, {CLVIEW_BINARY, "CLVIEW_TEST_EXE"}, {NCSPLIT_BINARY, "NCSPLIT_TEST_EXE"}};
    for (const Program& program : programs) {
        // Compared by content, not by pointer. A program outside the table, such as
        // /usr/bin/unshare, falls through to null and runs as it is.
        if (std::string_view(binary) != program.linux_binary) continue;
        const char* exe = std::getenv(program.variable);
        // A variable set to nothing counts as not set.
        return exe != nullptr && *exe != '\0' ? exe : nullptr;
    }
    return nullptr;
}

} // namespace

bool testing_windows_build() { return testing_windows_build_of(NC2CL_BINARY); }

bool testing_windows_build_of(const char* binary) { return windows_build_of(binary) != nullptr; }

std::vector<std::string> command_words(const char* binary, const std::vector<std::string>& args)
{
    std::vector<std::string> words;
    if (const char* exe = windows_build_of(binary)) {
        const char* loader = std::getenv("NC2CL_TEST_WINE");
        // The loader comes first and the exe second; the retry's log message relies on this order
        // when it prints `words[1]`.
        words.emplace_back(loader != nullptr && *loader != '\0' ? loader : "/usr/lib/wine/wine64");
        words.emplace_back(exe);
    } else {
        words.emplace_back(binary);
    }
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

namespace {

// Reads until end of file and then closes `fd`. The end comes only once every copy of the pipe's
// writing end is closed, which is why `run_words` closes its own copies before reading.
void read_all(int fd, std::string& bytes)
{
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
}

// Starts `words` in `cwd` in a session of its own, `input` (or the file
// `stdin_path`) as its standard input, both output streams captured.
CommandRun run_words(const std::filesystem::path& cwd, std::vector<std::string> words, std::string_view input,
                     const char* stdin_path, const std::vector<std::string>& environment = {})
{
    // The test's own environment, with the settings of `environment` in
    // place of any of the same names.
    std::vector<std::string> settings = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view inherited = *entry;
        bool replaced = false;
        for (const std::string& setting : environment) {
            // The compared part includes the '=', so "LC_ALL=C" compares the 7 characters
            // "LC_ALL=" and replaces only that very name, not a longer one that begins the same
            // way.
            const std::size_t name_end = setting.find('=') + 1;
            replaced = replaced || inherited.substr(0, name_end) == std::string_view(setting).substr(0, name_end);
        }
        if (!replaced) settings.emplace_back(inherited);
    }
    // These pointers lead into the strings of `settings`, which must not change from here until
    // the spawn.
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);

    // A child may end without reading all its input; the feeder's write then fails with EPIPE and
    // ends its loop, where the signal would kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    int to_child[2];
    int out_pipe[2];
    int err_pipe[2];
    if (::pipe(to_child) != 0 || ::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdin_path != nullptr)
        posix_spawn_file_actions_addopen(&actions, 0, stdin_path, O_RDONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    // The actions run in the order they were added, so the closes must follow the dup2 calls. If
    // the child kept `to_child[1]`, it would hold its own input open and never see the end of it.
    for (int fd : {to_child[1], out_pipe[0], err_pipe[0], to_child[0], out_pipe[1], err_pipe[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    // Added after the open of `stdin_path`, so a relative path there is resolved from the test's
    // directory, not from `cwd`.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn does not search PATH, so `words[0]` has to be a path to the program.
    int spawned = posix_spawn(&child, words[0].c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(to_child[0]);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (spawned != 0) throw std::runtime_error("spawn failed");

    // The input is written from a thread of its own, so that a long output
    // can never block the child while it waits for input.
    std::thread feeder([fd = to_child[1], input] {
        std::size_t done = 0;
        while (done < input.size()) {
            ssize_t n = ::write(fd, input.data() + done, input.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    CommandRun run;
    // Standard error gets its own thread while this one reads standard output: read one after the
    // other, a child that filled the second pipe would block and never close the first.
    std::thread errors([&run, fd = err_pipe[0]] { read_all(fd, run.err); });
    read_all(out_pipe[0], run.out);
    // Both threads must be joined before the return: one writes into `run`, the other reads the
    // caller's `input`.
    errors.join();
    feeder.join();
    int status = 0;
    struct rusage usage {};
    // wait4 also reports the resource use of this child, so the peak memory is not mixed with that
    // of earlier runs.
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {}
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peak_kib = usage.ru_maxrss;
    return run;
}

// Under wine a run now and then ends with 1 before the program has written
// a byte, on neither stream: the program never got to run (it always says
// why it fails). Such a run is told in the test's log and run once more;
// one that fails the same way again is the result.
CommandRun run_words_once_more_under_wine(const char* binary, const std::filesystem::path& cwd,
                                          const std::vector<std::string>& words, std::string_view input,
                                          const char* stdin_path, const std::vector<std::string>& environment = {})
{
    CommandRun run = run_words(cwd, words, input, stdin_path, environment);
    if (windows_build_of(binary) == nullptr || run.exit_status != 1 || !run.out.empty() || !run.err.empty()) return run;
    std::fprintf(stderr, "wine: %s ended with 1 and wrote nothing: run once more\n", words[1].c_str());
    return run_words(cwd, words, input, stdin_path, environment);
}

} // namespace

BinaryRun run_binary(const std::filesystem::path& cwd, std::string_view replies, const char* stdin_path,
                     const char* binary)
{
    // No environment is passed, so the program sees the test's own locale here, unlike the default
    // of `run_command`.
    CommandRun run = run_words_once_more_under_wine(binary, cwd, command_words(binary, {}), replies, stdin_path);
    // The dialogue writes nothing there; whatever comes (a sanitizer's
    // report) goes to the test's log.
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    return {run.exit_status, std::move(run.out)};
}

CommandRun run_command(const std::filesystem::path& cwd, const std::vector<std::string>& args, std::string_view input,
                       const char* binary, const std::vector<std::string>& environment)
{
    return run_words_once_more_under_wine(binary, cwd, command_words(binary, args), input, nullptr, environment);
}

void without_leak_check_thread([[maybe_unused]] std::vector<std::string>& command, [[maybe_unused]] const char*& binary)
{
#ifdef NC2CL_SANITIZED
    const char* options = std::getenv("ASAN_OPTIONS");
    std::string asan = "ASAN_OPTIONS=";
    if (options != nullptr && *options != '\0') asan += std::string(options) + ":";
    // The last setting of an option wins, so this goes after the inherited ones:
    // "abort_on_error=1" becomes "ASAN_OPTIONS=abort_on_error=1:detect_leaks=0".
    asan += "detect_leaks=0";
    // `binary` is copied into the arguments before it is replaced, giving env, the setting, the
    // program, then its own arguments.
    command.insert(command.begin(), {asan, binary});
    binary = "/usr/bin/env";
#endif
}

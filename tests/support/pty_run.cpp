#include "support/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "support/run_binary.h"

extern char** environ;

namespace {

bool inherited_setting(const char* entry)
{
    // The equals sign keeps "LANG=" from matching "LANGUAGE=", which has its own test, while "LC_"
    // has none so that it covers the whole family, LC_ALL and LC_CTYPE alike.
    return std::strncmp(entry, "LANG=", 5) != 0 && std::strncmp(entry, "LC_", 3) != 0 &&
           std::strncmp(entry, "LANGUAGE=", 9) != 0;
}

// Moves what the terminal holds into `shown`; false once it is closed.
bool drain_terminal(PtyRun& run, int timeout_ms)
{
    pollfd ready{run.master, POLLIN, 0};
    int n = ::poll(&ready, 1, timeout_ms);
    // A timeout or an interrupted poll counts as still open, so true does not mean that bytes
    // arrived; callers check their text and deadline again.
    if (n <= 0) return n == 0 || errno == EINTR;
    char chunk[4096];
    ssize_t got = ::read(run.master, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false; // EIO: the child's side is closed
    run.shown.append(chunk, static_cast<std::size_t>(got));
    return true;
}

// Moves what the output pipe holds into `piped`; false once it is closed.
bool drain_output(PtyRun& run, int timeout_ms)
{
    if (run.output < 0) return false;
    pollfd ready{run.output, POLLIN, 0};
    int n = ::poll(&ready, 1, timeout_ms);
    if (n <= 0) return n == 0 || errno == EINTR;
    char chunk[4096];
    ssize_t got = ::read(run.output, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false;
    run.piped.append(chunk, static_cast<std::size_t>(got));
    return true;
}

// Collects the child's status at most once: -2 marks a child not yet reaped, and later calls
// return true without another waitpid. With WNOHANG a running child gives false; with 0 the call
// blocks. An exit with 3 stores 3 and signal 0, a death by SIGINT stores -1 and signal 2.
bool reap(PtyRun& run, int options)
{
    if (run.exit_status != -2) return true;
    int status = 0;
    pid_t done = ::waitpid(run.child, &status, options);
    if (done != run.child) return false;
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.stop_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return true;
}

// Writes what of `bytes` the empty pipe `fd` takes without waiting; how much that was.
std::size_t write_what_fits(int fd, const std::string& bytes)
{
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::fcntl(fd, F_SETFL, flags);
    return done;
}

// Writes the rest of `bytes` from `done` on while the child reads, until it
// is all written or the child has closed its end. SIGPIPE is held back for
// this thread meanwhile and one it raised is taken, so that a child that
// ends early ends only the writing.
void write_rest(int fd, const std::string& bytes, std::size_t done)
{
    if (done == bytes.size()) return;
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigset_t saved;
    ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &saved);
    bool broken = false;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            broken = errno == EPIPE;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    const timespec at_once{0, 0};
    if (broken) ::sigtimedwait(&pipe_signal, nullptr, &at_once);
    ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

using Clock = std::chrono::steady_clock;

// Never negative, since poll would take that as no time limit. Fractions are cut off: 0.9 ms left
// counts as 0, which callers treat as expired.
int remaining_ms(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

PtyRun pty_start(const std::filesystem::path& cwd, const char* binary, const PtyOptions& options)
{
    // Everything the child needs is built before the fork.
    std::vector<std::string> argv_text = command_words(binary, options.args);
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (inherited_setting(*entry)) env_text.emplace_back(*entry);
    }
    env_text.insert(env_text.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> envp;
    for (std::string& entry : env_text) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string dir = cwd.string();

    int input_pipe[2] = {-1, -1};
    // The replies go into the pipe before the child starts, as far as the
    // pipe holds them: a child that ends without reading them (a usage
    // error) then cannot make this process write into a pipe nobody reads.
    std::size_t piped_done = 0;
    if (options.piped_input) {
        if (::pipe(input_pipe) != 0) throw std::runtime_error("pipe failed");
        piped_done = write_what_fits(input_pipe[1], *options.piped_input);
    }
    int output_pipe[2] = {-1, -1};
    if (options.output_to_pipe && ::pipe(output_pipe) != 0) throw std::runtime_error("pipe failed");

    termios settings{};
    cfmakeraw(&settings);
    if (options.carriage_return_ends_lines) settings.c_iflag |= ICRNL;
    settings.c_lflag |= ICANON | ISIG; // a line discipline like a shell's, minus echo
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VEOF] = 4;
    settings.c_cc[VINTR] = 3;
    winsize size{24, 80, 0, 0};

    PtyRun run;
    run.child = ::forkpty(&run.master, nullptr, &settings, &size);
    if (run.child < 0) throw std::runtime_error("forkpty failed");
    if (run.child == 0) {
        if (options.piped_input) {
            ::dup2(input_pipe[0], 0);
            ::close(input_pipe[0]);
            ::close(input_pipe[1]);
        }
        if (options.output_to_pipe) {
            ::dup2(output_pipe[1], 1);
            ::close(output_pipe[0]);
            ::close(output_pipe[1]);
        }
        if (!options.stderr_to_terminal) {
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
        }
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (options.output_to_pipe) {
        ::close(output_pipe[1]);
        run.output = output_pipe[0];
    }
    if (options.piped_input) {
        ::close(input_pipe[0]);
        write_rest(input_pipe[1], *options.piped_input, piped_done);
        ::close(input_pipe[1]);
    }
    return run;
}

bool pty_wait_for(PtyRun& run, std::string_view text, int timeout_ms)
{
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (run.shown.find(text) == std::string::npos) {
        // With a timeout of 0 nothing is read, and only text already in `shown` counts.
        int left = remaining_ms(deadline);
        if (left == 0 || !drain_terminal(run, left)) return run.shown.find(text) != std::string::npos;
    }
    return true;
}

bool pty_wait_for_output(PtyRun& run, std::string_view text, int timeout_ms)
{
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (run.piped.find(text) == std::string::npos) {
        int left = remaining_ms(deadline);
        if (left == 0 || !drain_output(run, left)) return run.piped.find(text) != std::string::npos;
    }
    return true;
}

void pty_type(PtyRun& run, std::string_view keys)
{
    std::size_t done = 0;
    // A write may take only part of the keys, so the loop goes on from `done`.
    while (done < keys.size()) {
        ssize_t n = ::write(run.master, keys.data() + done, keys.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

bool pty_exits_within(PtyRun& run, int timeout_ms)
{
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (reap(run, WNOHANG)) return true;
        int left = remaining_ms(deadline);
        if (left == 0) return false;
        // The child's end does not reliably wake poll, so waits are cut to 20 ms and reap is asked
        // again after each: with 50 ms left it waits up to 20, with 5 left up to 5. Reading
        // meanwhile keeps a child from blocking on a full terminal.
        if (!drain_terminal(run, left < 20 ? left : 20)) {
            // The terminal is closed; the child is about to end.
            ::usleep(1000);
        }
    }
}

int pty_finish(PtyRun& run, int timeout_ms)
{
    if (!pty_exits_within(run, timeout_ms)) {
        ::kill(run.child, SIGKILL);
        reap(run, 0);
    }
    // drain_terminal also returns true when nothing is waiting, so the second poll is what ends
    // the loop on a quiet terminal that is still open.
    while (drain_terminal(run, 0) && run.master >= 0) {
        pollfd ready{run.master, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) break;
    }
    if (run.master >= 0) ::close(run.master);
    run.master = -1;
    // Without an output pipe drain_output returns false at once. Otherwise 10000 waiting bytes
    // leave in pieces of at most 4096, so at least three rounds are needed.
    while (drain_output(run, 0)) {
        pollfd ready{run.output, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) break;
    }
    if (run.output >= 0) ::close(run.output);
    run.output = -1;
    return run.exit_status;
}

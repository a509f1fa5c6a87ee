#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "driver/run_conversion.h"

namespace {

std::FILE* open_part_program(void*, const char* name)
{
    // A directory opens for reading on this system but holds no program.
    std::error_code error;
    if (std::filesystem::is_directory(name, error)) return nullptr;
    return std::fopen(name, "rb");
}

std::FILE* create_cl_file(void*, const char* name) { return std::fopen(name, "wb"); }

// One key from the controlling terminal, without echo; the terminal's
// settings are put back afterwards. Without a terminal (a script, cron) the
// run ends without waiting.
void wait_for_terminal_key(void*)
{
    int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return;
    termios saved{};
    if (::tcgetattr(tty, &saved) == 0) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        if (::tcsetattr(tty, TCSANOW, &raw) == 0) {
            unsigned char key = 0;
            while (::read(tty, &key, 1) < 0 && errno == EINTR) {
            }
            ::tcsetattr(tty, TCSANOW, &saved);
        }
    }
    ::close(tty);
}

} // namespace

RunActions system_run_actions() { return {nullptr, open_part_program, create_cl_file, wait_for_terminal_key}; }

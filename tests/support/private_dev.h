// A /dev of a run's own: in a mount namespace of its own the run sees a
// fresh file system at /dev holding new nodes of the devices the tests name.
// A program that wrongly made a file beside a device (/dev/zero_t.dat) or
// replaced one makes or replaces it there, never in the machine's /dev.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/run_binary.h"

// Makes the private /dev, then runs the command of the script's arguments.
// Its exit status is the command's, or 125 when a device is no longer one
// or anything else stands in /dev once the command has ended.
inline constexpr const char* with_private_dev =
    "mount -t tmpfs nc2cl-test /dev && mknod -m 666 /dev/null c 1 3 && mknod -m 666 /dev/zero c 1 5 && "
    "mknod -m 666 /dev/urandom c 1 9 && mknod -m 666 /dev/tty c 5 0 || exit 126; "
    "\"$@\"; status=$?; for node in null zero urandom tty; do [ -c /dev/$node ] || status=125; done; "
    "[ \"$(ls -A /dev | wc -l)\" = 4 ] || status=125; exit $status";

// Whether this system lets a test make its own /dev in a mount namespace.
inline bool private_dev_available()
{
    ScratchDir probe;
    const CommandRun run =
        run_command(probe.path, {"-m", "/bin/sh", "-c", with_private_dev, "sh", "/bin/true"}, "", "/usr/bin/unshare");
    return run.exit_status == 0;
}

// Runs `binary` with `args` in `cwd` with a /dev of its own.
inline CommandRun run_with_private_dev(const std::filesystem::path& cwd, const char* binary,
                                       const std::vector<std::string>& args, std::string_view input = "")
{
    std::vector<std::string> words = {"-m", "/bin/sh", "-c", with_private_dev, "sh"};
    for (const std::string& word : command_words(binary, args)) words.push_back(word);
    return run_command(cwd, words, input, "/usr/bin/unshare");
}

// A full disk for a test that must not name the machine's own /dev/full: in a
// mount namespace of its own the run has a /dev of its own in its scratch
// directory, a fresh file system holding a new node of the full device. A
// program that wrongly replaced the device by a rename replaces that node,
// never the machine's.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_binary.h"

// The device as the run sees it: `dir`/dev/full.
inline std::filesystem::path full_device_in(const ScratchDir& dir) { return dir.path / "dev" / "full"; }

// Makes the scratch directory's dev/full, then runs the command of the
// script's arguments. Its exit status is the command's, or 125 when the
// device is no longer a device once the command has ended.
inline constexpr const char* with_full_device =
    "mkdir -p dev && mount -t tmpfs nc2cl-test dev && mknod -m 666 dev/full c 1 7 || exit 126; "
    "\"$@\"; status=$?; [ -c dev/full ] || status=125; exit $status";

// Whether this system lets a test make a device node in a mount namespace of
// its own for `binary`. Not for a Windows build: the wine server, which
// renames files for the program, stays outside the namespace and would not
// see that /dev.
inline bool full_device_available(const char* binary)
{
    if (testing_windows_build_of(binary)) return false;
    ScratchDir probe;
    const CommandRun run =
        run_command(probe.path, {"-m", "/bin/sh", "-c", with_full_device, "sh", "/bin/true"}, "", "/usr/bin/unshare");
    return run.exit_status == 0;
}

// Runs `binary` with `args` in `dir` where `dir`/dev/full is the full device.
inline CommandRun run_with_full_device(const ScratchDir& dir, const char* binary, const std::vector<std::string>& args,
                                       std::string_view input)
{
    std::vector<std::string> words = {"-m", "/bin/sh", "-c", with_full_device, "sh"};
    for (const std::string& word : command_words(binary, args)) words.push_back(word);
    return run_command(dir.path, words, input, "/usr/bin/unshare");
}

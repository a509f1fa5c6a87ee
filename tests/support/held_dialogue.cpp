/*
 * Starts the converter with its standard input on a pipe that the test holds open, and watches the
 * scratch directory for names the run adds.
 */
#include "support/held_dialogue.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

HeldDialogue start_held_dialogue(const ScratchDir& dir, const char* console)
{
    std::vector<std::string> words = command_words(NC2CL_BINARY, {});
    // These pointers lead into `words`, which must stay unchanged until the spawn is done.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int replies[2];
    if (::pipe(replies) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they are added, so the read end becomes
    // standard input before its first descriptor is closed.
    posix_spawn_file_actions_adddup2(&actions, replies[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, console, O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, replies[0]);
    // Were the child to keep a write end itself, it would never see the end of its input after the
    // test closes its own.
    posix_spawn_file_actions_addclose(&actions, replies[1]);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    HeldDialogue held;
    if (posix_spawn(&held.child, argv[0], &actions, &attributes, argv.data(), environ) != 0) held.child = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(replies[0]);
    held.replies = replies[1];
    return held;
}

std::vector<std::string> other_names(const ScratchDir& dir, const std::vector<std::string>& known)
{
    std::vector<std::string> others;
    for (const std::string& name : dir.names()) {
        bool listed = false;
        for (const std::string& k : known) listed = listed || k == name;
        if (!listed) others.push_back(name);
    }
    return others;
}

bool wait_for_temporary(PtyRun& run, const ScratchDir& dir, const std::vector<std::string>& known)
{
    for (int k = 0; k < 1000; ++k) {
        if (!other_names(dir, known).empty()) return true;
        // A file may appear just before the run ends, so the directory is looked at once more.
        if (pty_exits_within(run, 10)) return !other_names(dir, known).empty();
    }
    return false;
}

// An output file written whole or not at all: under a temporary name in its
// own directory, put in the place of its name only once complete. Until
// then an earlier file of that name stays exactly as it was, and a run that
// stops (an error, the end of the replies, Ctrl-C, a termination signal)
// leaves no file behind. One source file per platform implements these
// (file_replacement_posix.cpp, file_replacement_windows.cpp).
#pragma once

#include <cstdio>
#include <string>

#include "platform/names.h"

struct FileReplacement {
    std::string target;    // the file whose place the new one takes: the name, a symbolic link followed
    std::string temporary; // the file being written; empty when the target is written as it stands
    std::FILE* file = nullptr;
    NameSource source = NameSource::command_line; // the code page of both names on Windows
    void* guard = nullptr; // the temporary's entry among the files removed when the process is stopped
    // Set by the caller before completing: the file is on the disk before it
    // takes the name, and the name is on the disk once the call returns, so
    // that a power cut leaves the earlier file or the new one, never an empty
    // one. A batch of many files may give that up for speed.
    bool sync_to_disk = true;
    // The target is a file written as it stands, in a directory that
    // allows adding names but not renaming or removing them (chattr +a).
    bool in_place = false;
};

enum class ReplacementStart {
    begun,
    link_unfollowed,      // a symbolic link of the name leads nowhere it can be followed
    link_of_another_user, // a link in a sticky directory (/tmp) that neither the runner nor its owner made
    device_name,          // Windows: a name the system keeps for a device (NUL, AUX.TXT, COM1.svg)
    target_unwritable,    // the name is a directory, a file that may not be written, or a device that will not open
    temporary_refused,    // no file can be made beside it (a missing or read-only directory)
};

// Begins the file that is to take the place of `name`: finds the file a link
// leads to (the link itself stays), refuses a target that could not be
// written today, without touching it, and creates the temporary file beside
// it exclusively, with the permissions and, where it may, the owner of the
// file it replaces. A device or a named pipe cannot be replaced: it is
// opened and written as it stands, as is a file in a directory that allows
// no renaming. The stream to write is `file`; errno tells why when the
// result is not `begun` (EEXIST: every temporary name tried was taken).
ReplacementStart platform_begin_replacement(const std::string& name, NameSource source, const char* tag,
                                            FileReplacement& replacement);

// Puts the finished file, whose stream the caller has closed, in the place
// of the target at one stroke (synced to the disk first, unless the caller
// gave that up). False, with errno set, when it cannot: the
// temporary file is removed and the earlier file stays.
bool platform_complete_replacement(FileReplacement& replacement);

// Gives up the file, whose stream the caller has closed: the temporary file
// is removed and the earlier file stays as it was.
void platform_abandon_replacement(FileReplacement& replacement);

// The file a link of `name` leads to, followed as platform_begin_replacement
// follows it: where the output lands. False, with the result that
// platform_begin_replacement would give, when it would not follow it.
bool platform_output_target(const std::string& name, NameSource source, std::string& target, ReplacementStart& refusal);

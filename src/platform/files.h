// The files of the programs: opened, created, compared, and replaced by a
// finished temporary file. One source file per platform implements these
// (files_posix.cpp, files_windows.cpp).
#pragma once

#include <cstdio>
#include <string>

#include "platform/names.h"

// What a name leads to, links followed: nothing (or nothing that can be
// looked at), a plain file, a directory, or something else (a device, a pipe).
enum class FileKind { none, regular, directory, other };
FileKind platform_file_kind(const char* name, NameSource source);

// The file opened for reading in binary mode (the programs do their own CR LF
// and Ctrl-Z handling), or null when it cannot be read: absent, unreadable,
// a directory.
std::FILE* platform_open_for_reading(const char* name, NameSource source);

// The file created or emptied for writing in binary mode, or null.
std::FILE* platform_create_for_writing(const char* name, NameSource source);

// Which file a name leads to, for telling two names of one file apart from
// two files; false when there is no such file.
struct FileIdentity {
    unsigned long long device;
    unsigned long long file;
    bool operator<(const FileIdentity& other) const
    {
        return device != other.device ? device < other.device : file < other.file;
    }
    bool operator==(const FileIdentity& other) const { return device == other.device && file == other.file; }
};
bool platform_file_identity(const char* name, NameSource source, FileIdentity& identity);

// The name of the file that replacing `name` must replace: the file a
// symbolic link leads to (the link itself stays), otherwise `name` itself.
// False when a link cannot be followed.
bool platform_replacement_target(const std::string& name, NameSource source, std::string& target);

// A new file beside `target`, named `target` + "." + `tag` + "-" and six
// characters of its own, opened for writing in binary mode; its name in
// `temporary`. Null, with errno set, when it cannot be made: then
// `temporary` is empty when no file was created, or names the file that was
// created but could not be opened as a stream (and is removed again).
std::FILE* platform_create_temporary(const std::string& target, const char* tag, NameSource source,
                                     std::string& temporary);

// Puts the finished and closed `temporary` in the place of `target`, which
// it replaces at one stroke when there is one, so that `target` is never
// seen half written; the file gets the permissions of a new file. False,
// with errno set, when it cannot; then `temporary` is still there.
bool platform_replace_by_temporary(const std::string& temporary, const std::string& target, NameSource source);

// Removes a file; false when it cannot be removed.
bool platform_remove_file(const std::string& name, NameSource source);

// The files of the programs: opened, looked at and compared; an output is
// written through file_replacement.h, whole or not at all. One source file
// per platform implements these (files_posix.cpp, files_windows.cpp).
#pragma once

#include <cstdio>
#include <string>

#include "platform/names.h"

// What a name leads to, links followed: nothing (or nothing that can be
// looked at), a plain file, a directory, a device (a terminal, /dev/zero;
// on Windows NUL, AUX.TXT, COM1), or something else (a pipe).
enum class FileKind { none, regular, directory, device, other };
FileKind platform_file_kind(const char* name, NameSource source);

// The file opened for reading in binary mode (the programs do their own CR LF
// and Ctrl-Z handling), or null when it cannot be read: absent, unreadable,
// a directory.
std::FILE* platform_open_for_reading(const char* name, NameSource source);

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

// The place a file of this name has or would have, spelt so that two names
// of one place compare equal: absolute, links followed as far as they
// exist, and in one case on Windows, whose names are the same file
// whatever their case.
std::string platform_place_of(const std::string& name, NameSource source);

// Where an output of this name lands: the directory it is written in, by
// identity, and its name there, links followed as the writer follows them,
// so that two names of one place compare equal though no file is there yet
// (a directory bound onto another, a link to a name still to be written).
// The name is in one case on Windows. False when the directory is not
// there or the writer would not follow the link.
struct OutputPlace {
    FileIdentity directory;
    std::string name;
    bool operator<(const OutputPlace& other) const
    {
        return directory == other.directory ? name < other.name : directory < other.directory;
    }
};
bool platform_output_place(const std::string& name, NameSource source, OutputPlace& place);

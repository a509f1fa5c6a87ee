#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_replacement.h"
#include "platform/files.h"

namespace fs = std::filesystem;

FileKind platform_file_kind(const char* name, NameSource)
{
    struct stat status {};
    if (::stat(name, &status) != 0) return FileKind::none;
    if (S_ISREG(status.st_mode)) return FileKind::regular;
    if (S_ISDIR(status.st_mode)) return FileKind::directory;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return FileKind::device;
    return FileKind::other;
}

namespace {

// What a program can be read from: a file, or a pipe it arrives through
// (/dev/stdin when that is one). A directory opens for reading on this
// system but holds no program; a terminal, a serial line or a device such as
// /dev/zero is never the program that was meant, and reading one may never
// end.
bool holds_a_program(const struct stat& status) { return S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode); }

} // namespace

std::FILE* platform_open_for_reading(const char* name, NameSource)
{
    // Looked at before it is opened (opening a device may wait for it), and
    // again once open, for the file that was opened.
    struct stat status {};
    if (::stat(name, &status) != 0) return nullptr;
    if (!holds_a_program(status)) {
        errno = ENOENT;
        return nullptr;
    }
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return nullptr;
    if (::fstat(::fileno(file), &status) != 0 || !holds_a_program(status)) {
        std::fclose(file);
        errno = ENOENT;
        return nullptr;
    }
    return file;
}

bool platform_file_identity(const char* name, NameSource, FileIdentity& identity)
{
    struct stat status {};
    if (::stat(name, &status) != 0) return false;
    identity = {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
    return true;
}

std::string platform_place_of(const std::string& name, NameSource)
{
    std::error_code error;
    fs::path place = fs::weakly_canonical(fs::absolute(name, error), error);
    return error ? name : place.string();
}

bool platform_output_place(const std::string& name, NameSource source, OutputPlace& place)
{
    std::string target;
    ReplacementStart refusal{};
    if (!platform_output_target(name, source, target, refusal)) return false;
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    if (!platform_file_identity(directory.c_str(), source, place.directory)) return false;
    place.name = slash == std::string::npos ? target : target.substr(slash + 1);
    return true;
}

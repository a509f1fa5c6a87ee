#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace fs = std::filesystem;

FileKind platform_file_kind(const char* name, NameSource)
{
    struct stat status {};
    if (::stat(name, &status) != 0) return FileKind::none;
    if (S_ISREG(status.st_mode)) return FileKind::regular;
    if (S_ISDIR(status.st_mode)) return FileKind::directory;
    return FileKind::other;
}

std::FILE* platform_open_for_reading(const char* name, NameSource)
{
    // A directory opens for reading on this system but holds no program.
    std::error_code error;
    if (fs::is_directory(name, error)) return nullptr;
    return std::fopen(name, "rb");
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

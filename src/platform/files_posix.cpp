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

std::FILE* platform_create_for_writing(const char* name, NameSource) { return std::fopen(name, "wb"); }

bool platform_file_identity(const char* name, NameSource, FileIdentity& identity)
{
    struct stat status {};
    if (::stat(name, &status) != 0) return false;
    identity = {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
    return true;
}

bool platform_replacement_target(const std::string& name, NameSource, std::string& target)
{
    std::error_code error;
    target = name;
    if (!fs::is_symlink(fs::symlink_status(name, error))) return true;
    target = fs::weakly_canonical(name, error).string();
    return !error;
}

std::FILE* platform_create_temporary(const std::string& target, const char* tag, NameSource, std::string& temporary)
{
    temporary = target;
    temporary += '.';
    temporary += tag;
    temporary += "-XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        temporary.clear();
        return nullptr;
    }
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int cause = errno;
        ::close(descriptor);
        std::remove(temporary.c_str());
        errno = cause;
    }
    return file;
}

bool platform_replace_by_temporary(const std::string& temporary, const std::string& target, NameSource)
{
    // What the file replaced had is not known here; the usual permissions of
    // a new file are, as the converter's own output gets them.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    std::error_code ignored;
    fs::permissions(temporary, static_cast<fs::perms>(0666 & ~mask), ignored);
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}

bool platform_remove_file(const std::string& name, NameSource) { return std::remove(name.c_str()) == 0; }

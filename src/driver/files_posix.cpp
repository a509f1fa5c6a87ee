/*
 * Passes names to the system byte for byte; the NameSource goes unused, as nothing is recoded.
 */
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "driver/platform.h"

std::FILE* platform_open_part_program(const char* name, NameSource)
{
    // A directory opens for reading on this system but holds no program.
    std::error_code error;
    // With an error code the test does not throw: a name that cannot be examined gives false, and
    // fopen decides.
    if (std::filesystem::is_directory(name, error)) return nullptr;
    return std::fopen(name, "rb");
}

// An existing file is emptied as soon as it is opened.
std::FILE* platform_create_cl_file(const char* name, NameSource) { return std::fopen(name, "wb"); }

bool platform_file_identity(const char* name, NameSource, FileIdentity& identity)
{
    struct stat status {};
    // stat follows symbolic links, so a link and its target get one identity.
    if (::stat(name, &status) != 0) return false;
    identity = {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
    return true;
}

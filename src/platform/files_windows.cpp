#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cwchar>
#include <string>

#include "platform/files.h"
#include "platform/names_windows.h"

namespace {

// The system's reason in errno, for messages that quote it.
void set_errno_from_system()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: errno = ENOENT; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: errno = EACCES; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    case ERROR_NOT_SAME_DEVICE: errno = EXDEV; break;
    default: errno = EIO; break;
    }
}

// Six characters of a temporary name, different for each try.
std::string temporary_suffix(unsigned attempt)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned long long seed = GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 20);
    seed += 0x9E3779B97F4A7C15ull * (attempt + 1);
    std::string suffix;
    for (int k = 0; k < 6; ++k) {
        seed ^= seed >> 29;
        seed *= 0xBF58476D1CE4E5B9ull;
        suffix += letters[seed % (sizeof letters - 1)];
    }
    return suffix;
}

} // namespace

FileKind platform_file_kind(const char* name, NameSource source)
{
    const std::wstring wide = wide_name(name, source);
    if (wide.empty()) return FileKind::none;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return FileKind::directory;
    // Devices (NUL, CON) have no attributes of their own: what the name
    // opens tells.
    HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileKind::none;
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    return type == FILE_TYPE_DISK ? FileKind::regular : FileKind::other;
}

std::FILE* platform_open_for_reading(const char* name, NameSource source)
{
    const std::wstring wide = wide_name(name, source);
    if (wide.empty()) return nullptr;
    // A directory holds no program.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return nullptr;
    return _wfopen(wide.c_str(), L"rb");
}

std::FILE* platform_create_for_writing(const char* name, NameSource source)
{
    const std::wstring wide = wide_name(name, source);
    if (wide.empty()) return nullptr;
    return _wfopen(wide.c_str(), L"wb");
}

bool platform_file_identity(const char* name, NameSource source, FileIdentity& identity)
{
    const std::wstring wide = wide_name(name, source);
    if (wide.empty()) return false;
    HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known) return false;
    identity = {information.dwVolumeSerialNumber,
                (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    return true;
}

// Links are rare on Windows and need rights to make: the name itself is
// replaced, a link with it.
bool platform_replacement_target(const std::string& name, NameSource, std::string& target)
{
    target = name;
    return true;
}

std::FILE* platform_create_temporary(const std::string& target, const char* tag, NameSource source,
                                     std::string& temporary)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += '.';
        temporary += tag;
        temporary += '-';
        temporary += temporary_suffix(attempt);
        const std::wstring wide = wide_name(temporary.c_str(), source);
        if (wide.empty()) {
            errno = ENOENT;
            temporary.clear();
            return nullptr;
        }
        HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            set_errno_from_system();
            temporary.clear();
            return nullptr;
        }
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        std::FILE* file = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
        if (file == nullptr) {
            const int cause = errno;
            if (descriptor < 0)
                CloseHandle(handle);
            else
                _close(descriptor);
            _wremove(wide.c_str());
            errno = cause;
        }
        return file;
    }
    errno = EEXIST;
    temporary.clear();
    return nullptr;
}

bool platform_replace_by_temporary(const std::string& temporary, const std::string& target, NameSource source)
{
    const std::wstring from = wide_name(temporary.c_str(), source);
    const std::wstring to = wide_name(target.c_str(), source);
    if (from.empty() || to.empty()) {
        errno = ENOENT;
        return false;
    }
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    set_errno_from_system();
    return false;
}

bool platform_remove_file(const std::string& name, NameSource source)
{
    const std::wstring wide = wide_name(name.c_str(), source);
    return !wide.empty() && _wremove(wide.c_str()) == 0;
}

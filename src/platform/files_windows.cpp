/*
 * Answers questions about Windows file names by way of the wide-character system calls. A name is
 * turned into UTF-16 by wide_name, and a name that comes back empty is not taken to the system.
 * What the name leads to is then told from its attributes, its spelling or a handle opened on it,
 * and handles opened just to look are closed before the answer is given. platform_output_place
 * first lets platform_output_target settle the target, then splits that into directory and last
 * part. Nothing is kept between calls.
 */
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cwchar>
#include <filesystem>
#include <string>

#include "platform/device_names.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/names_windows.h"

namespace fs = std::filesystem;

FileKind platform_file_kind(const char* name, NameSource source)
{
    const std::wstring wide = wide_name(name, source);
    if (wide.empty()) return FileKind::none;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would
    // pass for a directory.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return FileKind::directory;
    // A device name is not opened to be looked at: AUX waits for its line.
    if (names_a_windows_device(wide)) return FileKind::device;
    // Other devices have no attributes of their own: what the name opens
    // tells.
    HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileKind::none;
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    // Directories have already been answered above, so a disk handle here is a plain file. A type
    // the system cannot tell counts as a device, along with character devices.
    if (type == FILE_TYPE_DISK) return FileKind::regular;
    return type == FILE_TYPE_PIPE ? FileKind::other : FileKind::device;
}

std::FILE* platform_open_for_reading(const char* name, NameSource source)
{
    const std::wstring wide = wide_name(name, source);
    if (wide.empty()) return nullptr;
    // A directory holds no program; nor does a device (AUX.TXT is the serial
    // line, and reading it waits for ever): refused by its name before it is
    // opened, and by what was opened. A pipe a program arrives through stays.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return nullptr;
    if (names_a_windows_device(wide)) {
        errno = ENOENT;
        return nullptr;
    }
    std::FILE* file = _wfopen(wide.c_str(), L"rb");
    if (file == nullptr) return nullptr;
    // The handle still belongs to the stream: fclose closes it, and it must not go to CloseHandle
    // as well.
    const DWORD type = GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
        std::fclose(file);
        errno = ENOENT;
        return nullptr;
    }
    return file;
}

bool platform_file_identity(const char* name, NameSource source, FileIdentity& identity)
{
    const std::wstring wide = wide_name(name, source);
    if (wide.empty()) return false;
    // No access is asked for and all sharing is allowed, so looking neither needs read permission
    // nor hinders other users of the file. The backup flag is what lets a directory be opened too.
    HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known) return false;
    // The index comes in two 32-bit halves, widened before the shift so that the high one is not
    // lost: high 1 and low 2 give 0x100000002.
    identity = {information.dwVolumeSerialNumber,
                (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    return true;
}

std::string platform_place_of(const std::string& name, NameSource source)
{
    const std::wstring wide = wide_name(name.c_str(), source);
    // A name that cannot be converted stands for itself, its bytes and case unchanged.
    if (wide.empty()) return name;
    std::error_code error;
    std::wstring place = fs::weakly_canonical(fs::absolute(fs::path(wide), error), error).wstring();
    if (error) place = wide;
    // The file system's own folding of case is close to the system's upper case.
    if (!place.empty()) CharUpperBuffW(place.data(), static_cast<DWORD>(place.size()));
    // The first call only measures. The size is passed explicitly, so no terminating null is
    // counted: a single Д needs 2 bytes.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, place.c_str(), static_cast<int>(place.size()), nullptr, 0, nullptr, nullptr);
    std::string key(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, place.c_str(), static_cast<int>(place.size()), key.data(), length, nullptr,
                            nullptr);
    return key;
}

// `place` is filled only once the directory is identified; a false return leaves it as it was.
bool platform_output_place(const std::string& name, NameSource source, OutputPlace& place)
{
    std::string target;
    ReplacementStart refusal{};
    if (!platform_output_target(name, source, target, refusal)) return false;
    std::wstring wide = wide_name(target.c_str(), source);
    if (wide.empty()) return false;
    const std::size_t slash = wide.find_last_of(L"\\/:");
    std::wstring directory = slash == std::wstring::npos ? L"." : wide.substr(0, slash + 1);
    if (slash != std::wstring::npos && wide[slash] == L':') directory += L'.';
    std::wstring own = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
    // The system drops the dots and spaces that end a name; its names are one file whatever their case.
    while (!own.empty() && (own.back() == L' ' || own.back() == L'.')) own.pop_back();
    // Folded after the trimming, so "Out.txt. " and "OUT.TXT" both end as OUT.TXT.
    if (!own.empty()) CharUpperBuffW(own.data(), static_cast<DWORD>(own.size()));
    HANDLE file = CreateFileW(directory.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known) return false;
    place.directory = {information.dwVolumeSerialNumber,
                       (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, own.c_str(), static_cast<int>(own.size()), nullptr, 0, nullptr, nullptr);
    place.name.assign(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, own.c_str(), static_cast<int>(own.size()), place.name.data(), length, nullptr,
                            nullptr);
    return true;
}

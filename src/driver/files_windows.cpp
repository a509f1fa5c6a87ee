/*
 * Opens, creates and identifies files through the wide-character interface. Each function first
 * turns the name into UTF-16 from the code page its source implies, and treats an empty result as
 * failure.
 */
#include <windows.h>

#include <cwchar>
#include <string>

#include "driver/name_code_page_windows.h"
#include "driver/platform.h"

namespace {

// A name in UTF-16 for the wide-character file interface, so that a
// Cyrillic name opens its file.
std::wstring wide_name(const char* name, NameSource source)
{
    const UINT code_page = name_code_page(source);
    // The first call only measures. A length of -1 makes it count the terminating zero too: A.TXT
    // gives 6, and the resize below brings the string back to 5.
    const int length = MultiByteToWideChar(code_page, 0, name, -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(code_page, 0, name, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

} // namespace

std::FILE* platform_open_part_program(const char* name, NameSource source)
{
    const std::wstring wide = wide_name(name, source);
    if (wide.empty()) return nullptr;
    // A directory holds no program.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return nullptr;
    return _wfopen(wide.c_str(), L"rb");
}

std::FILE* platform_create_cl_file(const char* name, NameSource source)
{
    const std::wstring wide = wide_name(name, source);
    if (wide.empty()) return nullptr;
    return _wfopen(wide.c_str(), L"wb");
}

bool platform_file_identity(const char* name, NameSource source, FileIdentity& identity)
{
    const std::wstring wide = wide_name(name, source);
    if (wide.empty()) return false;
    // Access 0 asks for attributes only, and full sharing lets the call succeed beside other users
    // of the file. The backup flag is what allows a directory to be opened.
    HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    // Closed before the result is looked at, so neither return leaks the handle.
    CloseHandle(file);
    if (!known) return false;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 4294967298.
    identity = {information.dwVolumeSerialNumber,
                (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    return true;
}

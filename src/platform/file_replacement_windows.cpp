#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <list>
#include <mutex>
#include <random>
#include <string>

#include "platform/device_names.h"
#include "platform/file_replacement.h"
#include "platform/names_windows.h"

namespace {

// The temporary files being written, for removal when Ctrl-C, Ctrl-Break
// or the closing of the console window stops the process. The console's
// handler runs on a thread of its own, so a lock keeps the list whole; a
// temporary is made and listed under it, and none is made once stopping.
struct LiveTemporaries {
    std::mutex lock;
    std::list<std::wstring> names;
    bool stopping = false;
};

LiveTemporaries& live_temporaries()
{
    static LiveTemporaries live;
    return live;
}

BOOL WINAPI remove_temporaries_and_stop(DWORD)
{
    LiveTemporaries& live = live_temporaries();
    std::lock_guard<std::mutex> hold(live.lock);
    live.stopping = true;
    // Made to be shared for deleting: each is gone once the process ends.
    for (const std::wstring& name : live.names) DeleteFileW(name.c_str());
    return FALSE; // the next handler, the system's, ends the process as before
}

void set_errno_from_system()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: errno = ENOENT; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: errno = EACCES; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    case ERROR_NOT_SAME_DEVICE: errno = EXDEV; break;
    default: errno = EIO; break;
    }
}

// The longest name of a folder's entry, in UTF-16 units.
constexpr std::size_t longest_name = 255;

// A name of its own for each temporary file: the process and a random
// part, so that nobody can make the names it will try beforehand. It never
// ends like the converter's outputs, so that no list of them takes it, and
// the target's own name is cut to leave room for it where both would not
// fit (the ending is ASCII, one unit a character).
std::string temporary_name(const std::string& target, NameSource source, const char* tag)
{
    static std::atomic<unsigned long> count{0};
    unsigned long random = ++count;
    try {
        std::random_device device;
        random = static_cast<unsigned long>(device());
    } catch (...) {
        random = random * 2654435761u + GetTickCount();
    }
    char hex[9];
    for (int k = 0; k < 8; ++k) hex[k] = "0123456789abcdef"[(random >> (28 - 4 * k)) & 15];
    hex[8] = '\0';
    std::string ending = ".";
    ending += tag;
    ending += '-';
    ending += std::to_string(static_cast<unsigned long>(GetCurrentProcessId()));
    ending += '-';
    ending += hex;
    const std::wstring wide = wide_name(target.c_str(), source);
    const std::size_t slash = wide.find_last_of(L"\\/:");
    const std::size_t own = slash == std::wstring::npos ? 0 : slash + 1;
    if (wide.empty() || wide.size() - own + ending.size() <= longest_name) return target + ending;
    std::size_t cut = own + longest_name - ending.size();
    if (cut > own && IS_HIGH_SURROGATE(wide[cut - 1])) --cut; // never half a character
    const UINT code_page = name_code_page(source);
    const int size =
        WideCharToMultiByte(code_page, 0, wide.c_str(), static_cast<int>(cut), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return target + ending;
    std::string name(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(code_page, 0, wide.c_str(), static_cast<int>(cut), name.data(), size, nullptr, nullptr);
    return name + ending;
}

void forget(FileReplacement& replacement)
{
    auto* entry = static_cast<std::list<std::wstring>::iterator*>(replacement.guard);
    if (entry == nullptr) return;
    LiveTemporaries& live = live_temporaries();
    {
        std::lock_guard<std::mutex> hold(live.lock);
        live.names.erase(*entry);
    }
    delete entry;
    replacement.guard = nullptr;
}

// The attributes of the earlier file that a new one keeps: hidden, system,
// archive, not indexed. A read-only file is refused before.
constexpr DWORD kept_attributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

} // namespace

// The file a link (a symbolic link, a junction) leads to, when the name is
// one: the path the system ends at, in the name's code page. False when a
// link leads nowhere or its end cannot be spelt in that code page.
bool follow_link(const std::wstring& wide, NameSource source, std::string& target)
{
    const DWORD own = GetFileAttributesW(wide.c_str());
    HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return own == INVALID_FILE_ATTRIBUTES || (own & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    // Long paths may reach 32767 characters: on the heap, not a worker's stack.
    std::wstring final_path(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, final_path.data(), 32768, FILE_NAME_NORMALIZED);
    CloseHandle(file);
    std::wstring full_path(32768, L'\0');
    const DWORD full = GetFullPathNameW(wide.c_str(), 32768, full_path.data(), nullptr);
    if (length == 0 || length >= 32768 || full == 0 || full >= 32768) return true;
    std::wstring end(final_path.c_str(), length);
    if (end.rfind(L"\\\\?\\UNC\\", 0) == 0)
        end.replace(0, 8, L"\\\\");
    else if (end.rfind(L"\\\\?\\", 0) == 0)
        end.erase(0, 4);
    if (CompareStringOrdinal(end.c_str(), -1, full_path.c_str(), -1, TRUE) == CSTR_EQUAL) return true;
    const UINT code_page = name_code_page(source);
    BOOL lossy = FALSE;
    const bool utf8 = code_page == CP_UTF8;
    const int size = WideCharToMultiByte(code_page, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, end.c_str(), -1, nullptr, 0,
                                         nullptr, utf8 ? nullptr : &lossy);
    if (size <= 0 || lossy) return false;
    std::string spelt(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(code_page, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, end.c_str(), -1, spelt.data(), size, nullptr,
                        nullptr);
    spelt.resize(static_cast<std::size_t>(size - 1));
    target = spelt;
    return true;
}

bool platform_output_target(const std::string& name, NameSource source, std::string& target, ReplacementStart& refusal)
{
    target = name;
    refusal = ReplacementStart::begun;
    const std::wstring wide = wide_name(name.c_str(), source);
    if (wide.empty() || !follow_link(wide, source, target)) {
        refusal = wide.empty() ? ReplacementStart::target_unwritable : ReplacementStart::link_unfollowed;
        return false;
    }
    return true;
}

ReplacementStart platform_begin_replacement(const std::string& name, NameSource source, const char* tag,
                                            FileReplacement& replacement)
{
    replacement = {};
    replacement.target = name;
    replacement.source = source;
    std::wstring wide = wide_name(name.c_str(), source);
    if (wide.empty()) {
        errno = ENOENT;
        return ReplacementStart::target_unwritable;
    }
    // NUL, AUX.TXT, COM1.svg open a device, not a file, in any folder: the
    // output would vanish or wait for a line, so it is refused as an input
    // of such a name is, by the name given and by the one a link leads to.
    if (names_a_windows_device(wide)) {
        errno = EACCES;
        return ReplacementStart::device_name;
    }
    // A link is followed: the file it leads to is replaced, the link stays.
    if (!follow_link(wide, source, replacement.target)) {
        errno = ENOENT;
        return ReplacementStart::link_unfollowed;
    }
    if (replacement.target != name) wide = wide_name(replacement.target.c_str(), source);
    if (names_a_windows_device(wide)) {
        errno = EACCES;
        return ReplacementStart::device_name;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errno = EISDIR;
        return ReplacementStart::target_unwritable;
    }
    // Opened for writing without emptying it: refused where writing it in
    // place would be.
    HANDLE probe = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE && exists) {
        set_errno_from_system();
        return ReplacementStart::target_unwritable;
    }
    if (probe != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(probe);
        CloseHandle(probe);
        if (type != FILE_TYPE_DISK) {
            // A pipe or a device by another spelling cannot be replaced by a
            // rename: its reader takes the bytes as they come.
            replacement.file = _wfopen(wide.c_str(), L"wb");
            return replacement.file != nullptr ? ReplacementStart::begun : ReplacementStart::target_unwritable;
        }
    }

    static std::once_flag handler_installed;
    std::call_once(handler_installed, [] { SetConsoleCtrlHandler(remove_temporaries_and_stop, TRUE); });
    const DWORD created_attributes =
        exists && (attributes & kept_attributes) != 0 ? attributes & kept_attributes : FILE_ATTRIBUTE_NORMAL;
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring temporary;
    {
        LiveTemporaries& live = live_temporaries();
        std::lock_guard<std::mutex> hold(live.lock);
        for (int attempt = 0; attempt < 100 && !live.stopping; ++attempt) {
            replacement.temporary = temporary_name(replacement.target, source, tag);
            temporary = wide_name(replacement.temporary.c_str(), source);
            handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                 CREATE_NEW, created_attributes, nullptr);
            if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
        }
        if (handle != INVALID_HANDLE_VALUE) {
            live.names.push_front(temporary);
            replacement.guard = new std::list<std::wstring>::iterator(live.names.begin());
        } else if (live.stopping) {
            SetLastError(ERROR_OPERATION_ABORTED);
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        set_errno_from_system();
        replacement.temporary.clear();
        return ReplacementStart::temporary_refused;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    replacement.file = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
    if (replacement.file == nullptr) {
        const int cause = errno;
        if (descriptor < 0)
            CloseHandle(handle);
        else
            _close(descriptor);
        platform_abandon_replacement(replacement);
        errno = cause;
        return ReplacementStart::temporary_refused;
    }
    return ReplacementStart::begun;
}

bool platform_complete_replacement(FileReplacement& replacement)
{
    replacement.file = nullptr;
    if (replacement.temporary.empty()) return true;
    const std::wstring from = wide_name(replacement.temporary.c_str(), replacement.source);
    const std::wstring to = wide_name(replacement.target.c_str(), replacement.source);
    // The file on the disk before it takes the name; the move itself is
    // written through.
    if (replacement.sync_to_disk) {
        HANDLE file = CreateFileW(from.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        const bool synced = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file) != 0;
        if (!synced) set_errno_from_system();
        const int cause = errno;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        if (!synced) {
            platform_abandon_replacement(replacement);
            errno = cause;
            return false;
        }
    }
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        set_errno_from_system();
        const int cause = errno;
        platform_abandon_replacement(replacement);
        errno = cause;
        return false;
    }
    forget(replacement);
    return true;
}

void platform_abandon_replacement(FileReplacement& replacement)
{
    replacement.file = nullptr;
    if (!replacement.temporary.empty()) {
        DeleteFileW(wide_name(replacement.temporary.c_str(), replacement.source).c_str());
    }
    forget(replacement);
}

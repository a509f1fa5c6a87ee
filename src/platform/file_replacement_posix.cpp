#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/file_replacement.h"

namespace {

// The temporary files being written, for removal when a signal stops the
// process. The handler may run at any moment, on any thread: it reads only
// atomics and names that stay put while they are live, and calls only
// unlink. Entries are never freed, only taken again.
struct LiveTemporary {
    LiveTemporary* next; // set before the entry is published, never changed after
    std::atomic<bool> taken;
    std::atomic<bool> live; // `name` names a file to remove
    std::size_t capacity;
    char* name;
};

std::atomic<LiveTemporary*> live_temporaries{nullptr};
// Set by the handler first; a temporary made after it is removed by its maker.
std::atomic<bool> stopping{false};
// Threads between creating a temporary and publishing it: the handler waits for them.
std::atomic<int> creating{0};

constexpr int stop_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGXCPU, SIGXFSZ};

extern "C" void remove_temporaries_and_stop(int signal)
{
    stopping.store(true);
    while (creating.load() != 0) {}
    for (LiveTemporary* entry = live_temporaries.load(); entry != nullptr; entry = entry->next) {
        if (entry->live.load()) ::unlink(entry->name);
    }
    // SA_RESETHAND put the default action back: the signal, raised again,
    // ends the process as it would have without this handler once it returns.
    ::raise(signal);
}

// Installed for the signals whose default action ends the process; one that
// is ignored (a run started with nohup) stays ignored.
void install_stop_handler()
{
    for (int signal : stop_signals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = remove_temporaries_and_stop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

LiveTemporary* take_entry(std::size_t size)
{
    for (LiveTemporary* entry = live_temporaries.load(); entry != nullptr; entry = entry->next) {
        bool free = false;
        if (entry->capacity >= size && entry->taken.compare_exchange_strong(free, true)) return entry;
    }
    auto* entry = new LiveTemporary{};
    entry->taken.store(true);
    entry->capacity = size < 256 ? 256 : size;
    entry->name = new char[entry->capacity];
    entry->next = live_temporaries.load();
    while (!live_temporaries.compare_exchange_weak(entry->next, entry)) {}
    return entry;
}

void release_entry(void* guard)
{
    auto* entry = static_cast<LiveTemporary*>(guard);
    if (entry == nullptr) return;
    entry->live.store(false);
    entry->taken.store(false);
}

// The stop signals held back while a temporary is made and published.
struct HeldSignals {
    sigset_t saved;
    HeldSignals()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : stop_signals) sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &saved);
    }
    ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &saved, nullptr); }
};

// The file a name leads to through symbolic links; the last name of the
// chain when it leads to nothing yet, which then is created there.
bool follow_links(const std::string& name, std::string& target)
{
    target = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0) return false;
        link.resize(static_cast<std::size_t>(length));
        const std::size_t slash = target.rfind('/');
        if (link.empty() || link.front() == '/' || slash == std::string::npos)
            target = link;
        else
            target = target.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return false;
}

// A name of its own for each temporary file of a process: the process and
// a count. It never ends like the converter's outputs, so that no list of
// them takes it.
std::string temporary_name(const std::string& target, const char* tag)
{
    static std::atomic<unsigned long> count{0};
    std::string name = target;
    name += '.';
    name += tag;
    name += '-';
    name += std::to_string(static_cast<long>(::getpid()));
    name += '-';
    name += std::to_string(++count);
    return name;
}

// Owner and permissions of the earlier file for the new one; an owner the
// process may not give is left as it is.
void take_over_attributes(int descriptor, const struct stat& earlier)
{
    if (earlier.st_uid != ::geteuid() || earlier.st_gid != ::getegid()) {
        if (::fchown(descriptor, earlier.st_uid, earlier.st_gid) != 0) {
            [[maybe_unused]] const int ignored = ::fchown(descriptor, static_cast<uid_t>(-1), earlier.st_gid);
        }
    }
    ::fchmod(descriptor, earlier.st_mode & 07777);
}

} // namespace

ReplacementStart platform_begin_replacement(const std::string& name, NameSource source, const char* tag,
                                            FileReplacement& replacement)
{
    replacement = {};
    replacement.source = source;
    if (!follow_links(name, replacement.target)) return ReplacementStart::link_unfollowed;
    const std::string& target = replacement.target;
    struct stat earlier {};
    const bool exists = ::stat(target.c_str(), &earlier) == 0;
    if (exists && S_ISDIR(earlier.st_mode)) {
        errno = EISDIR;
        return ReplacementStart::target_unwritable;
    }
    if (exists && !S_ISREG(earlier.st_mode)) {
        // A named pipe or a device cannot be replaced by a rename: the reader
        // behind it takes the bytes as they come, as it always has.
        replacement.file = std::fopen(target.c_str(), "wb");
        return replacement.file != nullptr ? ReplacementStart::begun : ReplacementStart::target_unwritable;
    }
    if (exists) {
        // Opened for writing without emptying it: refused where writing it in place would be.
        const int probe = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) return ReplacementStart::target_unwritable;
        ::close(probe);
    }

    static std::once_flag handler_installed;
    std::call_once(handler_installed, install_stop_handler);
    int descriptor = -1;
    {
        HeldSignals held;
        creating.fetch_add(1);
        for (int attempt = 0; attempt < 100 && !stopping.load(); ++attempt) {
            replacement.temporary = temporary_name(target, tag);
            descriptor =
                ::open(replacement.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
            if (descriptor >= 0 || errno != EEXIST) break;
        }
        if (descriptor >= 0) {
            LiveTemporary* entry = take_entry(replacement.temporary.size() + 1);
            std::memcpy(entry->name, replacement.temporary.c_str(), replacement.temporary.size() + 1);
            entry->live.store(true);
            replacement.guard = entry;
        }
        creating.fetch_sub(1);
    }
    if (descriptor < 0) {
        const int cause = stopping.load() ? EINTR : errno;
        replacement.temporary.clear();
        errno = cause;
        return ReplacementStart::temporary_refused;
    }
    if (exists) take_over_attributes(descriptor, earlier);
    replacement.file = ::fdopen(descriptor, "wb");
    if (replacement.file == nullptr || stopping.load()) {
        const int cause = replacement.file == nullptr ? errno : EINTR;
        if (replacement.file != nullptr)
            std::fclose(replacement.file);
        else
            ::close(descriptor);
        replacement.file = nullptr;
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
    if (stopping.load() || std::rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
        const int cause = stopping.load() ? EINTR : errno;
        platform_abandon_replacement(replacement);
        errno = cause;
        return false;
    }
    release_entry(replacement.guard);
    replacement.guard = nullptr;
    return true;
}

void platform_abandon_replacement(FileReplacement& replacement)
{
    replacement.file = nullptr;
    if (!replacement.temporary.empty()) ::unlink(replacement.temporary.c_str());
    release_entry(replacement.guard);
    replacement.guard = nullptr;
}

#include <fcntl.h>
#include <linux/fs.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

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
// Threads between creating a temporary and publishing it: the handler waits
// for them. It can, because such a thread holds the stop signals back (the
// handler never runs on it then) and, in that stretch, waits for no lock and
// allocates nothing: the handler may have stopped another thread holding
// one, which then would never let it go.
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

// The directory a name stands in, spelt so that it can be opened.
std::string directory_of(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// The system's own rule for links in shared directories, kept whatever the
// system is set to (fs.protected_symlinks): in a sticky directory such as
// /tmp anyone may plant a link, and following one of another user's would
// have this run replace whatever file it leads to, or create one wherever it
// points. Such a link is followed only when the runner or the directory's
// owner made it.
bool may_follow(const std::string& link, const struct stat& link_status)
{
    if (link_status.st_uid == ::geteuid()) return true;
    struct stat directory {};
    if (::stat(directory_of(link).c_str(), &directory) != 0) return false;
    return (directory.st_mode & S_ISVTX) == 0 || link_status.st_uid == directory.st_uid;
}

// Whether every link on the way through the directory `path` may be
// followed by that rule, the links its links lead through too: a link to a
// directory planted in /tmp would have the output land wherever it points.
// The path is walked as the system walks it, a component at a time.
bool may_pass(const std::string& path)
{
    std::vector<std::string> pending; // the components still to walk, the next one last
    const auto push_components = [&pending](const std::string& text) {
        std::size_t end = text.size();
        while (end > 0) {
            const std::size_t slash = text.rfind('/', end - 1);
            const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
            if (end > begin) pending.push_back(text.substr(begin, end - begin));
            if (slash == std::string::npos) break;
            end = slash;
        }
    };
    std::string walked = !path.empty() && path.front() == '/' ? "" : ".";
    push_components(path);
    for (int hops = 0; !pending.empty();) {
        const std::string component = pending.back();
        pending.pop_back();
        if (component == ".") continue;
        const std::string next = walked + "/" + component;
        struct stat status {};
        if (component == ".." || ::lstat(next.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            walked = next; // a directory, or nothing: the system's own refusal comes later
            continue;
        }
        if (!may_follow(next, status)) return false;
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(next.c_str(), link.data(), link.size());
        if (length <= 0 || ++hops > 40) return true; // unreadable or a loop: the system refuses it
        link.resize(static_cast<std::size_t>(length));
        if (link.front() == '/') walked.clear();
        push_components(link);
    }
    return true;
}

// The file a name leads to through symbolic links; the last name of the
// chain when it leads to nothing yet, which then is created there.
ReplacementStart follow_links(const std::string& name, std::string& target)
{
    target = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (!may_pass(directory_of(target))) {
            errno = EPERM;
            return ReplacementStart::link_of_another_user;
        }
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return ReplacementStart::begun;
        if (!may_follow(target, status)) {
            errno = EPERM;
            return ReplacementStart::link_of_another_user;
        }
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0) return ReplacementStart::link_unfollowed;
        link.resize(static_cast<std::size_t>(length));
        const std::size_t slash = target.rfind('/');
        if (link.empty() || link.front() == '/' || slash == std::string::npos)
            target = link;
        else
            target = target.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return ReplacementStart::link_unfollowed;
}

// The longest name the directory takes.
std::size_t longest_name(const std::string& directory)
{
    const long longest = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

// A name of its own for each temporary file: the process and a random part,
// so that nobody can make the names it will try beforehand. It never ends
// like the converter's outputs, so that no list of them takes it, and the
// target's own name is cut to leave room for it where both would not fit.
std::string temporary_name(const std::string& target, const char* tag, std::size_t longest)
{
    unsigned int random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random) {
        static std::atomic<unsigned int> count{0};
        random = static_cast<unsigned int>(::time(nullptr)) * 2654435761u + ++count;
    }
    char hex[9];
    for (int k = 0; k < 8; ++k) hex[k] = "0123456789abcdef"[(random >> (28 - 4 * k)) & 15];
    hex[8] = '\0';
    std::string ending = ".";
    ending += tag;
    ending += '-';
    ending += std::to_string(static_cast<long>(::getpid()));
    ending += '-';
    ending += hex;
    const std::size_t slash = target.rfind('/');
    const std::size_t own = slash == std::string::npos ? 0 : slash + 1;
    std::string name = target;
    if (name.size() - own + ending.size() > longest)
        name.resize(own + (longest > ending.size() ? longest - ending.size() : 1));
    return name + ending;
}

// The permissions a new file gets: those asked for, less the process's
// mask. Read while no other thread can be making a file (see the caller).
mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

mode_t new_mode = 0666;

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

// A directory that takes new names but lets none be renamed or removed
// (chattr +a): a temporary file made there could never take its name nor go.
bool only_appends(const std::string& directory)
{
#ifdef FS_IOC_GETFLAGS
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return false;
    int flags = 0;
    const bool known = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(descriptor);
    return known && (flags & FS_APPEND_FL) != 0;
#else
    return false;
#endif
}

// The file and then the directory that names it, on the disk.
bool sync_file(const std::string& name)
{
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = ::fsync(descriptor) == 0;
    const int cause = errno;
    ::close(descriptor);
    errno = cause;
    return synced;
}

void sync_directory(const std::string& name)
{
    const int descriptor = ::open(directory_of(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor); // some file systems sync no directory: the rename is done all the same
    ::close(descriptor);
}

} // namespace

bool platform_output_target(const std::string& name, NameSource, std::string& target, ReplacementStart& refusal)
{
    refusal = follow_links(name, target);
    return refusal == ReplacementStart::begun;
}

ReplacementStart platform_begin_replacement(const std::string& name, NameSource source, const char* tag,
                                            FileReplacement& replacement)
{
    replacement = {};
    replacement.source = source;
    const ReplacementStart followed = follow_links(name, replacement.target);
    if (followed != ReplacementStart::begun) return followed;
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
    const std::string directory = directory_of(target);
    const std::size_t longest = longest_name(directory);
    if (target.size() - (target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1) > longest) {
        errno = ENAMETOOLONG;
        return ReplacementStart::target_unwritable;
    }

    // Every file of the process is made after this, so that no thread makes
    // one while the mask is read (it is 0 for that moment).
    static std::once_flag handler_installed;
    std::call_once(handler_installed, [] {
        new_mode = new_file_mode();
        install_stop_handler();
    });
    if (only_appends(directory)) {
        // Written where it stands, as before there were temporary files; one
        // that is given up is emptied, as it cannot be removed. A file with
        // a second name is never written through it.
        if (exists && earlier.st_nlink > 1) {
            errno = EPERM;
            return ReplacementStart::temporary_refused;
        }
        const int descriptor = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
        if (descriptor < 0) return ReplacementStart::target_unwritable;
        replacement.file = ::fdopen(descriptor, "wb");
        if (replacement.file == nullptr) {
            ::close(descriptor);
            return ReplacementStart::target_unwritable;
        }
        replacement.in_place = true;
        return ReplacementStart::begun;
    }

    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && !stopping.load(); ++attempt) {
        // Named and listed before the signals are held: the handler, which
        // may run on another thread at any moment, waits while `creating` is
        // not 0, so nothing between the two changes of `creating` may wait
        // for anything another thread may hold, the allocator's lock
        // included (the handler may have stopped that thread inside malloc).
        // Only the open, a copy and the stores of atomics come between.
        replacement.temporary = temporary_name(target, tag, longest);
        LiveTemporary* entry = take_entry(replacement.temporary.size() + 1);
        std::memcpy(entry->name, replacement.temporary.c_str(), replacement.temporary.size() + 1);
        {
            HeldSignals held;
            creating.fetch_add(1);
            // Made readable by its owner alone: another user who opened it
            // before it got its permissions would read the output through
            // that descriptor whatever they become.
            if (!stopping.load())
                descriptor = ::open(entry->name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
            if (descriptor >= 0) entry->live.store(true);
            creating.fetch_sub(1);
        }
        if (descriptor >= 0) {
            replacement.guard = entry;
            break;
        }
        const int cause = errno;
        release_entry(entry);
        errno = cause;
        if (errno != EEXIST) break;
    }
    if (descriptor < 0) {
        const int cause = stopping.load() ? EINTR : errno;
        replacement.temporary.clear();
        errno = cause;
        return ReplacementStart::temporary_refused;
    }
    if (exists)
        take_over_attributes(descriptor, earlier);
    else
        ::fchmod(descriptor, new_mode);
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
    if (replacement.in_place) {
        if (!replacement.sync_to_disk || sync_file(replacement.target)) return true;
        const int cause = errno;
        platform_abandon_replacement(replacement);
        errno = cause;
        return false;
    }
    if (replacement.temporary.empty()) return true;
    if (stopping.load() || (replacement.sync_to_disk && !sync_file(replacement.temporary)) ||
        std::rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
        const int cause = stopping.load() ? EINTR : errno;
        platform_abandon_replacement(replacement);
        errno = cause;
        return false;
    }
    release_entry(replacement.guard);
    replacement.guard = nullptr;
    if (replacement.sync_to_disk) sync_directory(replacement.target);
    return true;
}

void platform_abandon_replacement(FileReplacement& replacement)
{
    replacement.file = nullptr;
    if (replacement.in_place) {
        // Nothing half written under the name; the name itself cannot go.
        [[maybe_unused]] const int ignored = ::truncate(replacement.target.c_str(), 0);
    }
    if (!replacement.temporary.empty()) ::unlink(replacement.temporary.c_str());
    release_entry(replacement.guard);
    replacement.guard = nullptr;
}

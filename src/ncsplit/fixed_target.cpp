#include "ncsplit/fixed_target.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/name_display.h"
#include "platform/terminal.h"

namespace {

// A yes is a reply that starts with y, blanks before it allowed.
bool answered_yes()
{
    int c = std::getchar();
    while (c == ' ' || c == '\t') c = std::getchar();
    const bool yes = c == 'y' || c == 'Y';
    while (c != '\n' && c != EOF) c = std::getchar();
    return yes;
}

} // namespace

bool fixed_may_replace(const std::string& fixed, bool force, std::string& error)
{
    // A device or a pipe is written as it stands; a directory is refused
    // when the file is begun.
    if (force || platform_file_kind(fixed.c_str(), NameSource::command_line) != FileKind::regular) return true;
    if (platform_is_terminal(stdin)) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s exists: replace it? [y/N] ", shown_name(fixed).c_str());
        std::fflush(stderr);
        if (answered_yes()) return true;
        error = fixed + " exists and was not replaced";
        return false;
    }
    error = fixed + " exists and is not replaced without -f (--force)";
    return false;
}

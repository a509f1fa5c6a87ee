#include "clview/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_replacement.h"

bool write_text_file(const std::string& path, const std::string& text, std::string& error)
{
    // Written beside its name and put in its place once whole: an earlier
    // picture stays as it was when this one cannot be finished.
    FileReplacement replacement;
    if (platform_begin_replacement(path, NameSource::command_line, "clview", replacement) != ReplacementStart::begun) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), replacement.file) == text.size();
    written = std::fclose(replacement.file) == 0 && written;
    if (!written) {
        platform_abandon_replacement(replacement);
        error = "writing " + path + " failed: " + std::strerror(errno);
        return false;
    }
    if (!platform_complete_replacement(replacement)) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

#include "clview/text_file.h"

#include <cstdio>

#include "platform/files.h"

bool write_text_file(const std::string& path, const std::string& text, std::string& error)
{
    std::FILE* file = platform_create_for_writing(path.c_str(), NameSource::command_line);
    if (file == nullptr) {
        error = "cannot create " + path;
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fclose(file) == 0 && written;
    if (!written) error = "writing " + path + " failed";
    return written;
}

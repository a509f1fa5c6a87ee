#include "clview/picture_target.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace {

// The first three lines svg_document writes: the XML declaration, the svg
// element with the picture's fonts, and the title of the path.
constexpr std::string_view declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr std::string_view svg_start = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
constexpr std::string_view svg_end = "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\">";
constexpr std::string_view title_start = "<title>";
constexpr std::string_view title_end = ": the path in the XY plane</title>";

// The head read: enough for the three lines with a long title.
constexpr std::size_t head_bytes = 16 * 1024;

bool line_is(std::string_view line, std::string_view start, std::string_view end)
{
    return line.size() >= start.size() + end.size() && line.substr(0, start.size()) == start &&
           line.substr(line.size() - end.size()) == end;
}

} // namespace

bool is_clview_picture(std::string_view head)
{
    if (head.substr(0, declaration.size()) != declaration) return false;
    head.remove_prefix(declaration.size());
    const std::size_t svg_line = head.find('\n');
    if (svg_line == std::string_view::npos || !line_is(head.substr(0, svg_line), svg_start, svg_end)) return false;
    head.remove_prefix(svg_line + 1);
    const std::size_t title_line = head.find('\n');
    return title_line != std::string_view::npos && line_is(head.substr(0, title_line), title_start, title_end);
}

namespace {

constexpr std::string_view page_start = "<!DOCTYPE html>\n<html lang=\"en\">\n";
constexpr std::string_view page_title_end = ": backplot</title>";

// False, with why in `error`, when `name` is an existing file whose head
// `is_own` does not take for one of clview's: it is then left as it is.
bool may_replace(const std::string& name, bool (*is_own)(std::string_view), const char* what, std::string& error)
{
    // A device (/dev/null, a console) is written as it stands, and a new
    // name is created: neither holds anything to lose.
    if (platform_file_kind(name.c_str(), NameSource::command_line) != FileKind::regular) return true;
    std::FILE* file = platform_open_for_reading(name.c_str(), NameSource::command_line);
    if (file == nullptr) {
        error = name + " exists and cannot be read to see whether it is a " + what + " (" + std::strerror(errno) +
                "); it is left as it is";
        return false;
    }
    std::string head(head_bytes, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    if (is_own(head)) return true;
    error = name + " exists and is not a " + what + " clview wrote; it is left as it is";
    return false;
}

} // namespace

bool is_clview_page(std::string_view head)
{
    if (head.substr(0, page_start.size()) != page_start) return false;
    // The title, in the page's head, names the file it shows.
    const std::size_t title = head.find("\n<title>");
    if (title == std::string_view::npos) return false;
    const std::size_t end = head.find('\n', title + 1);
    return end != std::string_view::npos && head.substr(0, end).ends_with(page_title_end);
}

bool picture_may_replace(const std::string& name, std::string& error)
{
    return may_replace(name, is_clview_picture, "picture", error);
}

bool page_may_replace(const std::string& name, std::string& error)
{
    return may_replace(name, is_clview_page, "page", error);
}

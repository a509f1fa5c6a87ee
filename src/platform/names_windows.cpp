/*
 * Settles by its source which code page a file name is in and converts the name to UTF-16 by it;
 * names from the command line count as ANSI until set_command_line_code_page is called.
 */
#include "platform/names_windows.h"

#include "platform/terminal.h"

namespace {

UINT command_line_code_page = CP_ACP;

} // namespace

bool name_in_console_code_page(NameSource source) { return source == NameSource::typed && platform_is_terminal(stdin); }

void set_command_line_code_page(UINT code_page) { command_line_code_page = code_page; }

UINT name_code_page(NameSource source)
{
    if (source == NameSource::command_line) return command_line_code_page;
    return name_in_console_code_page(source) ? GetConsoleCP() : CP_ACP;
}

std::wstring wide_name(const char* name, NameSource source)
{
    const UINT code_page = name_code_page(source);
    const int length = MultiByteToWideChar(code_page, 0, name, -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(code_page, 0, name, -1, wide.data(), length);
    // The length includes the terminating zero, since -1 was passed: "abc" gives 4 and is cut to
    // 3.
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

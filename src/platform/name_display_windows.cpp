#include <windows.h>

#include <cstdio>
#include <cwctype>

#include "platform/name_display.h"
#include "platform/names_windows.h"
#include "platform/terminal.h"

namespace {

void escape(std::string& text, unsigned char byte)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    text += escaped;
}

// The name's bytes as ASCII, every other byte and every control escaped.
std::string escaped_bytes(std::string_view name)
{
    std::string text;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F)
            escape(text, byte);
        else
            text += c;
    }
    return text;
}

// The name in `code_page`, or its escaped bytes when it is no text of the
// code page it came in (NameSource::command_line) or holds a control.
std::string recoded(std::string_view name, UINT code_page)
{
    const UINT from = name_code_page(NameSource::command_line);
    if (name.empty()) return {};
    const int size = static_cast<int>(name.size());
    const int length = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, name.data(), size, nullptr, 0);
    if (length <= 0) return escaped_bytes(name);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, name.data(), size, wide.data(), length);
    for (wchar_t c : wide) {
        if (std::iswcntrl(static_cast<wint_t>(c))) return escaped_bytes(name);
    }
    if (code_page == from) return std::string(name);
    const int bytes = WideCharToMultiByte(code_page, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return escaped_bytes(name);
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(code_page, 0, wide.data(), length, text.data(), bytes, nullptr, nullptr);
    return text;
}

} // namespace

std::string shown_name(std::string_view name)
{
    // A console window shows its output code page; a pipe or a file gets the
    // bytes in the code page they came in.
    const UINT code_page =
        platform_is_terminal(stdout) ? GetConsoleOutputCP() : name_code_page(NameSource::command_line);
    return recoded(name, code_page);
}

std::string name_in_utf8(std::string_view name) { return recoded(name, CP_UTF8); }

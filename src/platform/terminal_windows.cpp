/*
 * Carries text between the program's code pages and a Windows console window. For such a window
 * platform_text_recoder hands out functions that turn each kind of text into UTF-8 by its own code
 * page, and write_console, which turns that UTF-8 into UTF-16 for the system. A stream that is no
 * window gets an empty recoder. The other way, platform_text_in_cp866 brings text from outside
 * into code page 866 through UTF-16 and refuses characters that page lacks.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "platform/names_windows.h"
#include "platform/terminal.h"

namespace {

HANDLE console_of(std::FILE* stream)
{
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    return handle == -1 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(handle);
}

bool to_wide(UINT code_page, std::string_view text, std::wstring& wide)
{
    wide.clear();
    // MultiByteToWideChar fails on a length of zero, so empty text is answered here and is not
    // mistaken for a failed conversion.
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
    return true;
}

// Text for a console window is carried as UTF-8 until it is written, so
// that the converter's texts and the operator's bytes can stand together.
bool to_utf8(UINT code_page, std::string_view text, std::string& out)
{
    std::wstring wide;
    if (!to_wide(code_page, text, wide)) return false;
    out.clear();
    if (wide.empty()) return true;
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    out.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), length, nullptr, nullptr);
    return true;
}

bool recode_own(void*, std::string_view text, std::string& out) { return to_utf8(866, text, out); }

// Bytes from outside: file names in the code page they came in, a block's
// text as the console's code page shows it.
bool recode_console_bytes(void*, std::string_view bytes, std::string& out)
{
    return to_utf8(GetConsoleCP(), bytes, out);
}
bool recode_ansi_bytes(void*, std::string_view bytes, std::string& out) { return to_utf8(CP_ACP, bytes, out); }
bool recode_command_line_bytes(void*, std::string_view bytes, std::string& out)
{
    return to_utf8(name_code_page(NameSource::command_line), bytes, out);
}

// WriteConsoleW shows the letters whatever code page the console is set to.
void write_console(void*, std::FILE* out, std::string_view text)
{
    // WriteConsoleW goes past the stream's buffer, so what still waits there has to go out first
    // or it would appear after this text.
    std::fflush(out);
    std::wstring wide;
    if (!to_wide(CP_UTF8, text, wide)) return;
    const HANDLE console = console_of(out);
    std::size_t done = 0;
    while (done < wide.size()) {
        DWORD written = 0;
        // Long text goes out in pieces of at most 8192 units: 20000 go as 8192, 8192 and 3616 when
        // each is written whole.
        const DWORD piece = static_cast<DWORD>(wide.size() - done < 8192 ? wide.size() - done : 8192);
        if (!WriteConsoleW(console, wide.data() + done, piece, &written, nullptr) || written == 0) return;
        done += written;
    }
}

} // namespace

bool platform_is_terminal(std::FILE* stream)
{
    DWORD mode = 0;
    const HANDLE handle = console_of(stream);
    // GetConsoleMode fails for a file or a pipe, so its success is the test; the mode itself is
    // not used.
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

TextRecoder platform_text_recoder(std::FILE* stream, NameSource names)
{
    if (!platform_is_terminal(stream)) return {};
    const auto recode_names = names == NameSource::command_line  ? recode_command_line_bytes
                              : name_in_console_code_page(names) ? recode_console_bytes
                                                                 : recode_ansi_bytes;
    return {nullptr, recode_own, recode_names, recode_console_bytes, write_console};
}

TextRecoder platform_locale_recoder(std::FILE* stream, NameSource names)
{
    return platform_text_recoder(stream, names);
}

Cp866Text platform_text_in_cp866(std::string_view text, NameSource source, std::string& cp866)
{
    const UINT code_page = name_code_page(source);
    if (code_page == 866 || text.empty()) return Cp866Text::as_given;
    const int size = static_cast<int>(text.size());
    // MB_ERR_INVALID_CHARS makes the call fail on bytes that are no text of the code page, and
    // they are then left as given.
    const int length = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return Cp866Text::as_given;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    BOOL lacking = FALSE;
    // Without best fit, a character that code page 866 lacks sets `lacking` instead of turning
    // into a similar one; cp866 is not touched before this is known.
    const int bytes =
        WideCharToMultiByte(866, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr, &lacking);
    if (bytes <= 0 || lacking) return Cp866Text::not_in_cp866;
    cp866.assign(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(866, WC_NO_BEST_FIT_CHARS, wide.data(), length, cp866.data(), bytes, nullptr, nullptr);
    return Cp866Text::recoded;
}

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/terminal.h"

namespace {

// One converter from code page 866 into the terminal's character set, opened
// once for the run and shared by every stream that shows on a terminal.
struct TerminalCharset {
    bool tried = false;
    iconv_t from_cp866 = reinterpret_cast<iconv_t>(-1);
    // Text of the locale's character set into code points, and those into
    // code page 866: two steps, so that bytes that are no text of the locale
    // are told apart from a character code page 866 lacks.
    iconv_t to_code_points = reinterpret_cast<iconv_t>(-1);
    iconv_t to_cp866 = reinterpret_cast<iconv_t>(-1);
};

TerminalCharset charset;

bool convert(iconv_t cd, std::string_view text, std::string& out)
{
    out.assign(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool whole = iconv(cd, &in, &in_left, &to, &to_left) != static_cast<std::size_t>(-1) && in_left == 0;
    out.resize(out.size() - to_left);
    return whole;
}

// The locale's character set, as LC_ALL, LC_CTYPE and LANG name it. The
// C locale is put back at once: replies are read by its rules whatever the
// environment says.
std::string locale_codeset()
{
    std::string codeset;
    if (std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, "C");
    return codeset;
}

bool shows_cp866(const std::string& codeset)
{
    return codeset == "CP866" || codeset == "IBM866" || codeset == "866" || codeset == "csIBM866";
}

void open_charset()
{
    if (charset.tried) return;
    charset.tried = true;
    const std::string codeset = locale_codeset();
    if (codeset.empty() || shows_cp866(codeset)) return;
    iconv_t cd = iconv_open(codeset.c_str(), "CP866");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    // A character set without Cyrillic letters (the C locale's ASCII) cannot
    // show the texts at all: then they go out as they are.
    const char letters[] = "\x80\x81\x82\x9f\xa0\xaf\xe0\xef\xf0\xf1";
    std::string probe;
    if (!convert(cd, std::string_view(letters, sizeof letters - 1), probe)) {
        iconv_close(cd);
        return;
    }
    charset.from_cp866 = cd;
    charset.to_code_points = iconv_open("UTF-32LE", codeset.c_str());
    charset.to_cp866 = iconv_open("CP866", "UTF-32LE");
}

// Conversions of several files at once recode their messages on their own
// threads; one converter serves them one at a time.
std::mutex charset_use;

bool recode(void*, std::string_view text, std::string& out)
{
    std::lock_guard<std::mutex> hold(charset_use);
    return convert(charset.from_cp866, text, out);
}

bool opened(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }

TextRecoder locale_recoder()
{
    std::lock_guard<std::mutex> hold(charset_use);
    open_charset();
    if (!opened(charset.from_cp866)) return {};
    return {nullptr, recode, nullptr, nullptr, nullptr};
}

} // namespace

bool platform_is_terminal(std::FILE* stream) { return ::isatty(fileno(stream)) == 1; }

TextRecoder platform_text_recoder(std::FILE* stream, NameSource)
{
    if (!platform_is_terminal(stream)) return {};
    return locale_recoder();
}

TextRecoder platform_locale_recoder(std::FILE*, NameSource) { return locale_recoder(); }

Cp866Text platform_text_in_cp866(std::string_view text, NameSource, std::string& cp866)
{
    std::lock_guard<std::mutex> hold(charset_use);
    open_charset();
    if (!opened(charset.from_cp866) || !opened(charset.to_code_points) || !opened(charset.to_cp866)) {
        return Cp866Text::as_given;
    }
    std::string code_points;
    if (!convert(charset.to_code_points, text, code_points)) return Cp866Text::as_given;
    if (!convert(charset.to_cp866, code_points, cp866)) return Cp866Text::not_in_cp866;
    return Cp866Text::recoded;
}

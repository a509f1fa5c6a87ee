#include <locale.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "platform/name_display.h"

namespace {

void escape(std::string& text, unsigned char byte)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    text += escaped;
}

void put_utf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Walks the name character by character in the locale's character set (the
// environment's LC_CTYPE, on this thread only: the programs read their input
// by the C locale's rules). A character goes on as its bytes, or in UTF-8.
std::string walk(std::string_view name, bool utf8)
{
    std::string text;
    text.reserve(name.size());
    const locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    const locale_t before = environment != nullptr ? uselocale(environment) : nullptr;
    std::mbstate_t state{};
    std::size_t at = 0;
    while (at < name.size()) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x80) {
            // ASCII as it is, but for control characters; a backslash stays,
            // as in a Windows path.
            if (byte < 0x20 || byte == 0x7F)
                escape(text, byte);
            else
                text += static_cast<char>(byte);
            ++at;
            continue;
        }
        wchar_t c = 0;
        const std::size_t length = environment != nullptr ? std::mbrtowc(&c, name.data() + at, name.size() - at, &state)
                                                          : static_cast<std::size_t>(-1);
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2) || length == 0 ||
            std::iswcntrl(static_cast<wint_t>(c))) {
            state = std::mbstate_t{};
            escape(text, byte);
            ++at;
            continue;
        }
        if (utf8)
            put_utf8(text, static_cast<char32_t>(c));
        else
            text.append(name.data() + at, length);
        at += length;
    }
    if (environment != nullptr) {
        uselocale(before);
        freelocale(environment);
    }
    return text;
}

} // namespace

std::string shown_name(std::string_view name) { return walk(name, false); }

std::string name_in_utf8(std::string_view name) { return walk(name, true); }

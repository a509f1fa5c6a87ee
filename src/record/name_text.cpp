/*
 * Rebuilds the name byte by byte, spelling out its control bytes.
 */
#include "record/name_text.h"

#include <cstdio>

std::string name_on_one_line(std::string_view name)
{
    std::string text;
    text.reserve(name.size());
    for (char c : name) {
        // Where char is signed, Cyrillic bytes would compare below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            text += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        text += escaped;
    }
    return text;
}

#include "inspect/report_text.h"

#include <cmath>
#include <cstdio>

std::string printable(std::string_view bytes)
{
    std::string text;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

std::string quoted_printable(std::string_view bytes)
{
    // Built by appending: g++ 12 warns wrongly about "x" + string + "x".
    std::string text(1, '"');
    text += printable(bytes);
    text += '"';
    return text;
}

std::string fixed(double value, int decimals)
{
    // What rounds to zero is written as zero, without a sign.
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

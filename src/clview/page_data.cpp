/*
 * Turns numbers and bytes into ASCII text for a page: zigzag folds signed numbers into unsigned
 * ones, append_varint packs those into bytes, and base64 spells the bytes in digits. json_string
 * quotes free text on its own path. No state is shared; only append_varint writes into its
 * caller's string.
 */
#include "clview/page_data.h"

void append_varint(std::string& bytes, std::uint64_t value)
{
    // 300 becomes the bytes 0xac 0x02; zero skips the loop and still gets one byte.
    while (value >= 0x80) {
        bytes += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    bytes += static_cast<char>(value);
}

std::uint64_t zigzag(std::int64_t value)
{
    // The right shift gives all ones for a negative value, so the xor flips its bits: -3 doubles
    // to -6 and flips to 5.
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::string base64(std::string_view bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        text += digits[v >> 18];
        text += digits[(v >> 12) & 63];
        text += digits[(v >> 6) & 63];
        text += digits[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left over makes two digits and two signs of padding: "M" becomes "TQ==".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        text += digits[v >> 18];
        text += digits[(v >> 12) & 63];
        text += rest == 2 ? digits[(v >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::string json_string(std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Unsigned, or a byte past ASCII could turn negative and index outside the hex digits.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u >= 0x7f || c == '<' || c == '>' || c == '&') {
            // Bytes past ASCII stand for themselves, as code points below 256.
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

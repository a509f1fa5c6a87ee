/*
 * Turns UTF-8 text into code page 866 bytes, passing ASCII through unchanged and throwing on a
 * letter outside the Russian alphabet.
 */
#include "support/cp866_text.h"

#include <stdexcept>

std::string cp866(std::string_view utf8)
{
    // Only the letters the converter's texts use: А..я and Ё/ё are enough.
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Joins a two-byte sequence: А is D0 90, which gives 0x10 << 6 | 0x10 = 0x410 and so byte
        // 0x80.
        unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        i += 2;
        unsigned byte = 0;
        // The small letters are split in cp866: п is 0xAF, but р starts again at 0xE0.
        if (code >= 0x410 && code <= 0x43F)
            byte = 0x80 + (code - 0x410); // А..п
        else if (code >= 0x440 && code <= 0x44F)
            byte = 0xE0 + (code - 0x440); // р..я
        else if (code == 0x401)
            byte = 0xF0; // Ё
        else if (code == 0x451)
            byte = 0xF1; // ё
        else
            throw std::runtime_error("no cp866 byte for this letter");
        out += static_cast<char>(byte);
    }
    return out;
}

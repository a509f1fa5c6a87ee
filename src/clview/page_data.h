// The page's data in a compact text: integers as variable-length bytes of
// their zig-zagged deltas, in base64, inside a JSON object the page's own
// script decodes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Appends `value` as 7 bits a byte, low bits first, the high bit set on every byte but the last.
void append_varint(std::string& bytes, std::uint64_t value);

// Small magnitudes of either sign to small unsigned numbers: 0, -1, 1, -2 .. as 0, 1, 2, 3 ..
std::uint64_t zigzag(std::int64_t value);

std::string base64(std::string_view bytes);

// A JSON string literal; '<', '>' and '&' are escaped too, so that the text
// can stand inside a script element of the page.
std::string json_string(std::string_view text);

// The converter's console: every text the operator sees goes out through
// here. The converter's own texts (prompts, menu, closing lines, block
// messages) are code page 866 bytes; bytes that come from outside the program
// (the names the operator typed, the text of a block) are kept apart, so that
// they are never taken for the converter's own.
#pragma once

#include <cstdio>
#include <string_view>

struct Console {
    std::FILE* out; // null: everything said is dropped
};

void console_attach(Console& console, std::FILE* out);

// One of the converter's own texts.
void console_text(Console& console, std::string_view text);

// Bytes from outside the program, as they are.
void console_bytes(Console& console, std::string_view bytes);

// Everything said so far is on the screen: before a reply is read, and
// before the run ends.
void console_flush(Console& console);

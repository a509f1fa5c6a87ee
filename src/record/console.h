// The converter's console: every text the operator sees goes out through
// here. The converter's own texts (prompts, menu, closing lines, block
// messages) are code page 866 bytes; bytes that come from outside the program
// (the names the operator typed, the text of a block) are kept apart, so that
// they are never taken for the converter's own.
#pragma once

#include <cstdio>
#include <string_view>

// Writes the converter's own texts in the character set of a screen that
// does not show code page 866 (a terminal of another locale, a console
// window). Without one the bytes go out as they are, as to a pipe or a file.
struct TextRecoder {
    void* context;
    void (*write)(void* context, std::FILE* out, std::string_view cp866_text);
};

struct Console {
    std::FILE* out;       // null: everything said is dropped
    TextRecoder recoder;  // write null: no recoding
};

void console_attach(Console& console, std::FILE* out, TextRecoder recoder = {});

// One of the converter's own texts.
void console_text(Console& console, std::string_view text);

// Bytes from outside the program, as they are.
void console_bytes(Console& console, std::string_view bytes);

// Everything said so far is on the screen: before a reply is read, and
// before the run ends.
void console_flush(Console& console);

// The converter's console: every text the operator sees goes out through
// here. The converter's own texts (prompts, menu, closing lines, block
// messages) are code page 866 bytes; bytes that come from outside the program
// (the names the operator typed, the text of a block) are kept apart, so that
// they are never taken for the converter's own.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// How texts reach a screen that does not show code page 866 bytes as they
// are (a terminal of another locale, a console window). Each function may be
// null: then the bytes go on as they are, as to a pipe or a file.
struct TextRecoder {
    void* context;
    // One of the converter's own texts in the screen's character set, into
    // `out`; false when it cannot be recoded.
    bool (*recode)(void* context, std::string_view cp866_text, std::string& out);
    // Bytes from outside (the file names of the run) likewise.
    bool (*recode_outside)(void* context, std::string_view bytes, std::string& out);
    // A block's text from the part program likewise.
    bool (*recode_program_text)(void* context, std::string_view bytes, std::string& out);
    // Puts recoded text on the screen, where a stream cannot.
    void (*write)(void* context, std::FILE* out, std::string_view text);
};

// A text from outside brought into code page 866 (a tool name, which the
// cutter-location file holds in it): taken as given where there is nothing
// to recode, recoded, or refused for a character code page 866 lacks.
enum class Cp866Text { as_given, recoded, not_in_cp866 };

// Writes `text`, already recoded, to `out` as `recoder` puts text on its screen.
void screen_write(const TextRecoder& recoder, std::FILE* out, std::string_view text);

struct ConsoleOverflow {
    void* context;
    void (*take)(void* context, std::string& collected); // null: collected without bound
};

struct Console {
    std::FILE* out;      // null: everything said is dropped, unless collected
    TextRecoder recoder; // recode null: no recoding
    // When set, everything said is collected here instead, to be written
    // later (a conversion among several at once keeps its lines together).
    std::string* collected;
    // When set, the collected text is handed to it once it has grown past a
    // bound, to be written out or held, so that what a long run says never
    // gathers in memory; what it leaves stays collected.
    ConsoleOverflow overflow;
    // When set, block messages are diagnostics of this part program: one
    // line each, "NAME:LINE[:COLUMN]: message", as a compiler reports.
    const char* source_name;
};

void console_attach(Console& console, std::FILE* out, TextRecoder recoder = {});

// Collects everything said into `collected`, the converter's own texts
// recoded for the screen they will be shown on, block messages as one-line
// diagnostics of `source_name`.
void console_collect(Console& console, std::string* collected, TextRecoder recoder, const char* source_name,
                     ConsoleOverflow overflow = {});

// The size past which collected text is handed to the console's overflow.
inline constexpr std::size_t console_overflow_bytes = 64 * 1024;

// One of the converter's own texts.
void console_text(Console& console, std::string_view text);

// Bytes from outside the program, as they are: a file name, or punctuation
// around one.
void console_bytes(Console& console, std::string_view bytes);

// The text of a block of the part program, as it stands there.
void console_program_text(Console& console, std::string_view bytes);

// Everything said so far is on the screen: before a reply is read, and
// before the run ends.
void console_flush(Console& console);

// The terminal the standard streams may show on: whether a stream is one,
// and how the converter's code page 866 texts reach it. One source file per
// platform implements these (terminal_posix.cpp, terminal_windows.cpp).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/names.h"
#include "record/console.h"

// True when the stream is a terminal (a console window on Windows).
bool platform_is_terminal(std::FILE* stream);

// How the converter's own code page 866 texts are written to `stream`: recoded
// into the character set of the terminal it shows on, or as they are (no
// write function) when it is no terminal, or one that shows code page 866
// or no Cyrillic letters at all. The file names among the bytes from outside
// came from `names`.
TextRecoder platform_text_recoder(std::FILE* stream, NameSource names);

// How the batch form's texts are written to `stream`: in the character set
// of the locale on a terminal and in a pipe alike (nc2cl ... | grep reads
// what the terminal shows), as they are where the locale shows code page 866
// or no Cyrillic letters. On Windows a stream that is no console window gets
// code page 866, as a console's pipe carries it.
TextRecoder platform_locale_recoder(std::FILE* stream, NameSource names);

// A text from outside (a tool name typed at a terminal, or on the command
// line) in code page 866, as the programs that read cutter-location files
// expect it. The text is in the locale's character set (on Windows: the code
// page of `source`); where that is code page 866 already, has no Cyrillic
// letters, or the bytes are no text of it, the bytes are taken as given.
Cp866Text platform_text_in_cp866(std::string_view text, NameSource source, std::string& cp866);

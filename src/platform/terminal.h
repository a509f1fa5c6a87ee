// The terminal the standard streams may show on: whether a stream is one,
// and how the converter's code page 866 texts reach it. One source file per
// platform implements these (terminal_posix.cpp, terminal_windows.cpp).
#pragma once

#include <cstdio>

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

// The code page of a file name on Windows: a name the operator typed at a
// console window is in the console's input code page; a name from the
// command line (the C runtime's narrow arguments) or from piped replies is
// in the ANSI code page.
#pragma once

#include <windows.h>

#include "driver/platform.h"

inline bool name_in_console_code_page(NameSource source)
{
    return source == NameSource::typed && platform_is_terminal(stdin);
}

inline UINT name_code_page(NameSource source) { return name_in_console_code_page(source) ? GetConsoleCP() : CP_ACP; }

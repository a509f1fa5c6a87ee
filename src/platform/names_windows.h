// The code page of a file name on Windows: a name the operator typed at a
// console window is in the console's input code page; a name from the
// command line (the C runtime's narrow arguments) or from piped replies is
// in the ANSI code page. The system takes names in UTF-16.
#pragma once

#include <windows.h>

#include <string>

#include "platform/names.h"

bool name_in_console_code_page(NameSource source);

UINT name_code_page(NameSource source);

// A name in UTF-16 for the wide-character file interface, so that a
// Cyrillic name opens its file; empty when it cannot be converted.
std::wstring wide_name(const char* name, NameSource source);

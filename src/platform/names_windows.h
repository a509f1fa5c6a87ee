// The code page of a file name on Windows: a name the operator typed at a
// console window is in the console's input code page; a name from the
// command line (the C runtime's narrow arguments) or from piped replies is
// in the ANSI code page. The system takes names in UTF-16.
#pragma once

#include <windows.h>

#include <string>

#include "platform/names.h"

bool name_in_console_code_page(NameSource source);

// The code page the names of the command line are carried in: the ANSI
// code page, or UTF-8 when one of them has a character that code page lacks
// (set by platform_arguments).
void set_command_line_code_page(UINT code_page);

UINT name_code_page(NameSource source);

// A name in UTF-16 for the wide-character file interface, so that a
// Cyrillic name opens its file; empty when it cannot be converted.
std::wstring wide_name(const char* name, NameSource source);

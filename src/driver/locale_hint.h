// At a terminal under the C locale the converter's Russian texts go out as
// code page 866 bytes, which a UTF-8 terminal shows as garbage: the operator
// is told once, in ASCII, how to set the locale.
#pragma once

// True when LC_ALL, LC_CTYPE and LANG (the first that is set) leave the
// character set the C locale's: unset, empty, C or POSIX. Never on Windows,
// whose console shows the texts in any code page.
bool locale_is_plain_c();

// Writes the hint to standard error when the dialogue is held at a terminal
// (standard input and output) under the C locale and standard error shows
// on one too; a piped dialogue is left as it is.
void hint_locale_at_terminal();

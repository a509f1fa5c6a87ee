// Whether the repair may take the place of an existing FIXED.TXT: only when
// the operator said so, with -f or a yes at the terminal. A slip of the
// command line (another part program named as FIXED.TXT) must not cost a file.
#pragma once

#include <string>

// False, with why in `error`, when `fixed` exists and is not to be replaced.
// At a terminal the operator is asked first.
bool fixed_may_replace(const std::string& fixed, bool force, std::string& error);

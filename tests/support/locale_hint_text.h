// What nc2cl shows once at a terminal under the C locale, before the dialogue.
#pragma once

#include <string>

inline const std::string locale_hint =
    "nc2cl: the locale is C, so the Russian texts below are code page 866 bytes;\n"
    "nc2cl: on a UTF-8 terminal set the locale first, e.g. export LANG=ru_RU.UTF-8 (or C.UTF-8)\n";

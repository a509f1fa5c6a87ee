/*
 * Looks through the locale variables in their order of precedence and, when they leave the C
 * locale and all three standard streams are terminals, prints a hint on standard error.
 */
#include "driver/locale_hint.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/terminal.h"

bool locale_is_plain_c()
{
#ifdef _WIN32
    return false;
#else
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty value counts as unset: with LC_ALL empty, LC_CTYPE unset and LANG=C.UTF-8, LANG
        // decides and the result is false.
        if (value == nullptr || *value == '\0') continue;
        return std::strcmp(value, "C") == 0 || std::strcmp(value, "POSIX") == 0;
    }
    return true;
#endif
}

void hint_locale_at_terminal()
{
    if (!locale_is_plain_c() || !platform_is_terminal(stdin) || !platform_is_terminal(stdout) ||
        !platform_is_terminal(stderr)) {
        return;
    }
    std::fputs("nc2cl: the locale is C, so the Russian texts below are code page 866 bytes;\n"
               "nc2cl: on a UTF-8 terminal set the locale first, e.g. export LANG=ru_RU.UTF-8 (or C.UTF-8)\n",
               stderr);
    std::fflush(stderr);
}

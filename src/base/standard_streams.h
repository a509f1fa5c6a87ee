// The standard streams carry the programs' bytes as they are on every
// platform: on Windows they are switched from text to binary mode, so that
// no LF becomes CR LF and no Ctrl-Z ends the replies early.
#pragma once

#include <cstdio>

#include "base/exit_status.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

inline void use_binary_standard_streams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
#else
inline void use_binary_standard_streams() {}
#endif

// A run whose report could not be written (a full disk, a closed stream)
// failed, whatever it did: nobody was told of it. Standard error hears of a
// lost standard output when it can. A usage error stays one.
inline ExitStatus with_report_written(ExitStatus status, const char* program)
{
    const bool out = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    if (!out) std::fprintf(stderr, "%s: the report could not be written to standard output\n", program);
    const bool err = std::fflush(stderr) == 0 && std::ferror(stderr) == 0;
    return (out && err) || status == ExitStatus::usage ? status : ExitStatus::failed;
}

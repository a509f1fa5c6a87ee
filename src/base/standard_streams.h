// The standard streams carry the programs' bytes as they are on every
// platform: on Windows they are switched from text to binary mode, so that
// no LF becomes CR LF and no Ctrl-Z ends the replies early.
#pragma once

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>

inline void use_binary_standard_streams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
#else
inline void use_binary_standard_streams() {}
#endif

// Whether the vector code is built. The compiler's macros tell whether the
// target has SSE2 (every x86-64 processor); NC2CL_PORTABLE, set by the CMake
// option of that name, turns the vector code off, so that the code every
// other target runs is built and tested on this one too. Both give the same
// bytes.
#pragma once

#if !defined(NC2CL_PORTABLE) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define NC2CL_SSE2 1
#endif

// The processor cores the programs may use. One source file per platform
// implements it (cores_posix.cpp, cores_windows.cpp).
#pragma once

#include <cstddef>

// How many cores the process may use (at least 1).
std::size_t platform_usable_cores();

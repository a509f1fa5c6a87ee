// The key press that ends a dialogue. One source file per platform
// implements it (key_posix.cpp, key_windows.cpp).
#pragma once

// Waits for one key press on the terminal, without echo; returns at once when
// there is no terminal to read it from.
void platform_wait_for_key();

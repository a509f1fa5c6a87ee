// The words of a block that the converter reads otherwise than a programmer
// means them: an address letter in a comment that the converter takes, a
// letter given twice, a letter without its value, lower-case letters, codes
// the converter does not know that change the path (absolute coordinates,
// inch, radius programming, a rapid move in arc mode), and the rest of a
// long line read as a block of its own. Words the converter ignores without
// harm (N, M, S, T, codes without effect on the path, keywords and names of
// parameters) are not named.
#pragma once

#include <string>
#include <vector>

#include "inspect/line_reading.h"

// One line of text per finding (the rest of a long line first, then X, Y,
// Z, I, J, F, the G codes, R and lower-case words); none for a block the
// converter reads as it is meant. `motion_mode` is the one in force after
// the block's G words.
std::vector<std::string> check_block_words(const LineReading& block, int motion_mode);

// The words of a block that the converter reads otherwise than a programmer
// means them: an address letter in a comment that the converter takes, a
// letter given twice, a letter without its value, lower-case letters, codes
// the converter does not know that change the path (absolute coordinates,
// inch, radius programming, a rapid move in arc mode), and the rest of a
// long line read as a block of its own. Words the converter ignores without
// harm (N, M, S, T, codes without effect on the path) are not named.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What the check carries from one block to the next: a comment that a long
// line's cut leaves open goes on in the rest of the line.
struct WordCheckCarry {
    bool in_comment;
};

struct WordBlock {
    std::string_view text; // the block as the converter reads it, without its line end
    std::size_t column;    // 1-based column where it starts in its line: above 1 for the rest of a long line
    int motion_mode;       // the motion mode in force after the block's G words
};

// One line of text per finding (the rest of a long line first, then X, Y,
// Z, I, J, F, the G codes, R and lower-case words); none for a block the
// converter reads as it is meant.
std::vector<std::string> check_block_words(const WordBlock& block, WordCheckCarry& carry);

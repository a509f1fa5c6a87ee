// The words of an arc block that a split rewrites (X, Y, Z, I, J), found in
// its line as the converter finds them, and the lines of the split written
// back: the first keeps every other word of the block in its place, the
// following ones hold only the coordinate and centre words.
#pragma once

#include <string>
#include <vector>

#include "inspect/quadrant_split.h"

enum MotionLetter { letter_x, letter_y, letter_z, letter_i, letter_j, motion_letters };

struct LineWord {
    bool present;
    std::size_t at;     // where its letter stands in the line
    std::size_t length; // letter and value text
    long long value;    // hundredths
};

struct MotionWords {
    LineWord words[motion_letters];
};

// True, with the reason in `problem`, when the converter takes one of the
// five words from a comment: a split would have to edit the comment.
bool words_read_from_comment(const std::string& line, std::string& problem);

// Finds the five words in `line` (one block, without its line end). False,
// with the reason in `problem`, when a split could not rewrite them
// faithfully: a letter that stands more than once (the converter reads only
// the first, the controller may read another), a letter without a value, or
// a value that is not a whole number of hundredths or too large to be held
// exactly (over 2^24 hundredths).
bool find_motion_words(const std::string& line, MotionWords& words, std::string& problem);

// The lines that replace the block, without line ends. A block with a Z
// word gives every piece its share of it.
std::vector<std::string> split_block_lines(const std::string& line, const MotionWords& words,
                                           const QuadrantSplit& split);

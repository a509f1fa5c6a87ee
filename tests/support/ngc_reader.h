// A small reader of the RS274/NGC that nc2cl writes, of the tests' own: one
// statement per line (a comment; the modes G21 G90 G17 G94; G0, G1, G2, G3
// with X, Y, Z, I, J; G4 P; F; M2), absolute positions, arc centres from
// the start plus I and J. Standard library only: the fuzz target uses it too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class NgcKind { comment, modes, rapid, line, clockwise, counter_clockwise, dwell, feed, end };

struct NgcItem {
    NgcKind kind;
    std::size_t line;          // 1-based line of the file
    double x, y, z;            // where the move ends (modal: an absent word keeps the axis)
    double start_x, start_y;   // where it starts
    double centre_x, centre_y; // of an arc: the start plus I, J
    bool z_only;               // a G1 with a Z word alone
    double value;              // F, or P of a dwell
    std::string text;          // a comment's text between its parentheses
};

struct NgcProgram {
    std::vector<NgcItem> items;
    std::string fault; // the first line that breaks the grammar; empty when none
};

NgcProgram read_ngc(std::string_view file);

// The distance of (x, y) from the arc of `item` (an arc read back): from its
// circle where the point lies within the arc's sweep, else from the nearer end.
double distance_from_arc(const NgcItem& item, double x, double y);

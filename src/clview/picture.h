// What the picture of a file shows, in millimetres of the XY plane: the
// start point, every move, the circles of the SURFACE statements, and notes
// at the blocks a check reported.
#pragma once

#include <string>
#include <vector>

#include "clfile/cl_reader.h"
#include "clview/check_program.h"
#include "clview/summary.h"
#include "clview/svg_layout.h"

// Up to this many moves every point gets a dot and every move is kept; a
// longer path is kept at the picture's own resolution.
constexpr std::size_t dotted_moves = 400;

// A point closer than this to the line drawn past it is left out.
constexpr double thinning_pixels = 0.25;

// Circles shared by several arcs are drawn once; past this many they would
// only hide the path, and only those of reported blocks are drawn.
constexpr std::size_t drawn_circles = 300;

struct PictureMove {
    double x, y;   // where the move goes, from the point before it
    bool on_arc;   // a chain point or the end point of an arc
    bool reported; // written by a reported block
};

struct PictureCircle {
    double x, y, radius;
    bool reported;
};

struct PictureNote {
    double x, y;
    std::string text;
};

struct Picture {
    std::string title;
    std::string subtitle;
    double start_x, start_y;
    std::vector<PictureMove> moves;
    std::vector<PictureCircle> circles;
    std::vector<PictureNote> notes;
    bool checked;          // a part program was checked: the warning colour has a meaning
    bool dotted;           // few moves: each point gets a dot, and none is left out
    bool too_many_circles; // more distinct circles than are drawn: only reported ones are kept
    Extent extent;         // of the start point and every move of the file, kept or not
    double path_pixels;    // the XY length of every move of the file on the page
};

// The moves of a long path are thinned as they come: a point is left out
// while every point since the last kept one lies within thinning_pixels of
// the line from that point on; points of reported blocks and the points
// where the kind of move changes are always kept.
// Without a check, the chain of an arc is taken to be the points after its
// SURFACE statement that lie on its circle (the first one always counts).
Picture picture_of(const std::string& name, const ClFile& cl, const ClSummary& summary, const std::string& program,
                   const ProgramCheck* check);

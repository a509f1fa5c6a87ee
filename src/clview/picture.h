// What the picture of a file shows, in millimetres of the XY plane: the
// start point, every move, the circles of the SURFACE statements, and notes
// at the blocks a check reported.
#pragma once

#include <string>
#include <vector>

#include "clfile/cl_reader.h"
#include "clview/check_program.h"
#include "clview/summary.h"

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
    bool checked; // a part program was checked: the warning colour has a meaning
};

// Without a check, the chain of an arc is taken to be the points after its
// SURFACE statement that lie on its circle (the first one always counts).
Picture picture_of(const std::string& name, const ClFile& cl, const ClSummary& summary, const std::string& program,
                   const ProgramCheck* check);

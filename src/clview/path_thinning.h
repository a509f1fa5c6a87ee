// A long path thinned as its points come, to what the picture can show: a
// point is left out while every point since the last kept one lies within
// the tolerance of the line from that point on; points of reported blocks
// and the points where the kind of move changes are always kept.
#pragma once

#include <vector>

#include "clview/move_style.h"

struct PictureMove {
    double x, y;   // where the move goes, from the point before it
    bool on_arc;   // a chain point or the end point of an arc
    bool reported; // written by a reported block
    bool lifted;   // the line to it adds nothing the picture shows: the pen only moves there
};

// How a move is drawn: a reported block's over an arc's over a straight one.
inline MoveStyle style_of(const PictureMove& m)
{
    return m.reported ? MoveStyle::reported : (m.on_arc ? MoveStyle::arc : MoveStyle::straight);
}

// The directions from the last kept point in which a line passes within the
// tolerance of every point left out since, and the farthest of them: a
// point that lies in that cone and not short of the farthest can end the
// line, in one test per point however many were left out.
struct Cone {
    bool aimed;             // a point left out lies far enough away to limit the direction
    double base, low, high; // directions base + [low, high]
    double reach;
};

// Whether a line from the cone's apex to (dx, dy) passes within `tolerance`
// of every point the cone was narrowed by.
bool in_cone(const Cone& c, double tolerance, double dx, double dy);

// The cone narrowed by one more point left out, at (dx, dy) from its apex.
void narrow_cone(Cone& c, double tolerance, double dx, double dy);

// The same with the distance `d` of (dx, dy) from the apex given, as the
// caller measures it.
bool in_cone_at(const Cone& c, double tolerance, double dx, double dy, double d);
void narrow_cone_at(Cone& c, double tolerance, double dx, double dy, double d);

struct Thinning {
    double tolerance; // in millimetres
    double anchor_x, anchor_y;
    bool pending_held;
    PictureMove pending; // the latest point, not yet kept or left out
    Cone cone;
};

// A thinning that starts at the path's start point.
Thinning thinning_from(double tolerance, double start_x, double start_y);

// The next point of the path; with `t` null every point is kept.
void add_move(Thinning* t, std::vector<PictureMove>& moves, const PictureMove& m);

// Keeps the point still held: the path has ended.
void finish_moves(Thinning* t, std::vector<PictureMove>& moves);

// The circle an arc block means. I and J give the distances from the start
// to the centre with their signs ignored, so four centres are possible; the
// one whose circle passes through the end point is the one the programmer
// meant. Everything here is on the 0.01 mm grid, relative to the block's start.
#pragma once

struct GridPoint {
    long long x, y; // hundredths of a millimetre
};

struct GridArc {
    long long x, y; // the end point: the block's X and Y increments
    long long i, j; // |I| and |J|
    bool clockwise;
};

enum class CircleChoice {
    found,     // one centre fits, or the converter's own centre is among those that fit
    none,      // the end point lies on none of the possible circles
    ambiguous, // more than one fits and the converter's centre is not among them
};

struct IntendedCircle {
    CircleChoice choice;
    GridPoint centre;   // when found
    int fitting;        // how many distinct centres fit
    double nearest_off; // hundredths: how far the end lies off the nearest possible circle
};

// An end point closer than this to a circle lies on it: the grid cannot do
// better, and it is the distance clview reports from.
constexpr double circle_fit_hundredths = 2;

// The distance of `end` from the circle around `centre` through the start.
double off_circle(const GridArc& arc, GridPoint centre);

// `converter_centre` is the centre the converter infers for the block; it
// settles the choice when its circle fits.
IntendedCircle intended_circle(const GridArc& arc, GridPoint converter_centre);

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
    found,     // exactly one centre fits
    none,      // the end point lies on none of the possible circles
    ambiguous, // more than one fits: the block does not say which it means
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

// The distinct centres that I and J allow, in hundredths from the start, and
// which of them carry the end point (x, y): the same judgement for a block
// on the grid and for one whose words are not whole hundredths.
struct PossibleCircle {
    double x, y;
    double off; // hundredths: the end point's distance from this circle
    bool fits;
};
struct PossibleCircles {
    PossibleCircle at[4];
    int count;
    int fitting;
    double nearest_off;
};
PossibleCircles possible_circles(double x, double y, double i, double j);

// Never a guess: the centre the converter infers settles nothing, for a
// block it does not follow may mean either circle.
IntendedCircle intended_circle(const GridArc& arc);

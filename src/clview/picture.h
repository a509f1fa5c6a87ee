// What the picture of a file shows, in millimetres of the XY plane: the
// start point, every move, the circles of the SURFACE statements, and notes
// at the blocks a check reported.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "clfile/cl_reader.h"
#include "clview/page_trace.h"
#include "clview/path_thinning.h"
#include "clview/pixel_cover.h"
#include "clview/summary.h"
#include "clview/svg_layout.h"

// Up to this many moves every point gets a dot and every move is kept; a
// longer path is kept at the picture's own resolution.
constexpr std::size_t dotted_moves = 400;

// A point closer than this to the line drawn past it is left out.
constexpr double thinning_pixels = 0.25;

// Up to this many lines a long path is drawn whole once thinned; past them a
// line that crosses only pixels already drawn in its colour is left out, so
// that a path over the same few square centimetres a million times over
// still makes a picture of a few megabytes.
constexpr std::size_t whole_lines = 100000;

// Circles shared by several arcs are drawn once; past this many they would
// only hide the path, and only those of reported blocks are drawn.
constexpr std::size_t drawn_circles = 300;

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

struct ProgramCheck;

// What a statement of the file was written for, as far as is known.
struct PictureMark {
    bool on_arc;
    bool reported;
    std::size_t block; // the line of the block in the part program, 0 unknown
};

// A picture drawn as the file's statements come, in file order, after a
// first pass has summed the file up: the summary gives the page, and the
// page what the eye can tell apart.
struct PictureDraft {
    Picture picture;
    double scale; // pixels per millimetre
    Thinning thinning;
    double x, y; // the last point
    // A long path: the pixels its lines cover, from the last point kept on.
    PixelCover cover;
    double kept_x, kept_y;
    bool kept_reported;
    std::size_t kept_lines;
    std::set<std::tuple<double, double, double>> distinct; // circles drawn so far
    // Without a check: the SURFACE statement whose chain may be running.
    bool in_chain;
    bool first_of_chain;
    ClStatement circle;
    bool svg;                        // the SVG's picture is made
    std::unique_ptr<PageTrace> page; // the backplot page's path, when one is made
};

// `checked`: a part program is checked, and the marks come from its conversion.
// `svg`: the SVG's picture is made; `page`: the backplot page's path is kept.
void picture_begin(PictureDraft& draft, const std::string& name, const ClSummary& summary, bool checked,
                   bool svg = true, bool page = false);

// The next statement of the file, marked by the check.
void picture_take(PictureDraft& draft, const ClStatement& statement, const PictureMark& mark);

// The next statement of the file, with no check: the chain of an arc is
// taken to be the points after its SURFACE statement that lie on its circle
// (the first one always counts).
void picture_take_unchecked(PictureDraft& draft, const ClStatement& statement);

// The last point kept; the moves are thinned as they come (path_thinning.h),
// a point kept on the pixel of the point before it is merged with that one,
// and a line kept that crosses only pixels already drawn in its colour is
// lifted (pixel_cover.h); never in reported blocks.
void picture_finish(PictureDraft& draft);

// The check in the subtitle, and a note at the end of every reported block
// and of every block whose words are read otherwise.
void picture_note_check(Picture& picture, const std::string& program, const ProgramCheck& check);

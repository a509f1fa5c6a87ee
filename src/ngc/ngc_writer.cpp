#include "ngc/ngc_writer.h"

#include <cmath>
#include <cstring>

#include "inspect/arc_check.h"
#include "inspect/arc_finding_kinds.h"
#include "inspect/report_text.h"
#include "motion/arc_geometry.h"
#include "motion/block_motion.h"
#include "motion/coded_feed.h"

namespace {

// Lines are handed to the file in pieces of about this size.
constexpr std::size_t hand_off_bytes = 1 << 16;

void hand_off(NgcWriter& w)
{
    // Until the first feed word is known, moves before it may still need it
    // put in front of them: nothing leaves the buffer.
    if (w.file == nullptr || (w.moves_unfed && !w.feed_known)) return;
    if (!w.text.empty() && std::fwrite(w.text.data(), 1, w.text.size(), w.file) != w.text.size()) w.failed = true;
    w.text.clear();
}

void line(NgcWriter& w, std::string_view text)
{
    if (w.refused) return;
    w.text += text;
    w.text += '\n';
    if (w.text.size() >= hand_off_bytes) hand_off(w);
}

void note(NgcWriter& w, const ConversionState& state, std::string text)
{
    w.notes.push_back({state.block_line, state.block_column, std::move(text)});
}

void refuse(NgcWriter& w, const ConversionState& state, const std::string& why)
{
    note(w, state, why + "; no .ngc is written");
    w.refused = true;
    w.text.clear();
}

// Code page 866 letters in UTF-8; what is no letter there becomes '?'.
void put_cp866_as_utf8(std::string& out, unsigned char c)
{
    unsigned code = 0;
    if (c >= 0x80 && c <= 0xAF)
        code = 0x410 + (c - 0x80u);
    else if (c >= 0xE0 && c <= 0xEF)
        code = 0x440 + (c - 0xE0u);
    else if (c == 0xF0)
        code = 0x401;
    else if (c == 0xF1)
        code = 0x451;
    if (code == 0) {
        out += '?';
        return;
    }
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
}

// One byte of a name in the comment: a parenthesis would end the comment, a
// control byte the line.
char comment_byte(char c)
{
    if (c == '(') return '[';
    if (c == ')') return ']';
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return '?';
    return c;
}

// A text of ours in a comment: its parentheses would end it early.
std::string comment_text(std::string_view text)
{
    std::string out;
    for (const char c : printable(text)) out += comment_byte(c);
    return out;
}

// The length of the UTF-8 sequence that starts at `at`, or 0 for none.
std::size_t utf8_length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// A file name as UTF-8 where it is, '?' for every byte that is not.
void put_name(std::string& out, std::string_view name)
{
    for (std::size_t i = 0; i < name.size();) {
        if (static_cast<unsigned char>(name[i]) < 0x80) {
            out += comment_byte(name[i]);
            ++i;
            continue;
        }
        const std::size_t length = utf8_length(name, i);
        if (length == 0) {
            out += '?';
            ++i;
            continue;
        }
        out.append(name, i, length);
        i += length;
    }
}

std::string words(const char* first, double x, const char* second, double y)
{
    return std::string(first) + ngc_number(x) + " " + second + ngc_number(y);
}

std::string position_words(double x, double y, double z) { return words("X", x, "Y", y) + " Z" + ngc_number(z); }

// The moves of a block need a feed: the one in force, or, before the
// program's first feed word, that word's (put in front of them once known).
bool feed_for_move(NgcWriter& w, const ConversionState& state)
{
    if (!w.feed_known) {
        if (!w.moves_unfed) {
            w.moves_unfed = true;
            w.unfed_line = state.block_line;
            w.unfed_column = state.block_column;
            w.unfed_at = w.text.size();
        }
        return true;
    }
    if (w.feed <= 0) {
        refuse(w, state, "move at a feed of " + ngc_number(w.feed) + " mm/min, which a G-code controller refuses");
        return false;
    }
    return true;
}

void take_feed(NgcWriter& w, const ConversionState& state)
{
    double rate = static_cast<double>(state.word_f);
    if (state.controller == controller_h33 && !decode_feed_code(rate, rate)) {
        refuse(w, state, "feed code F" + ngc_number(static_cast<double>(state.word_f)) + " fits no band of H33");
        return;
    }
    if (w.feed_known && rate == w.feed) return; // unchanged: left out
    if (w.moves_unfed && !w.feed_known && rate <= 0) {
        refuse(w, state, "the first feed word, F" + ngc_number(rate) + ", is no feed for the moves before it");
        return;
    }
    const std::string f = "F" + ngc_number(rate);
    if (!w.feed_known && w.moves_unfed) {
        // The moves before it run at this feed: said, and put in front of them.
        const std::string before = "(nc2cl: no feed before line " + std::to_string(state.block_line) +
                                   ": the moves before it take its feed " + f + ")\n" + f + "\n";
        w.text.insert(w.unfed_at, before);
        w.notes.push_back({w.unfed_line, w.unfed_column,
                           "move before the first feed word (line " + std::to_string(state.block_line) +
                               "): written with its feed " + f});
    } else {
        line(w, f);
    }
    w.feed_known = true;
    w.feed = rate;
}

void write_straight(NgcWriter& w, const ConversionState& state)
{
    if (!feed_for_move(w, state)) return;
    line(w, "G1 " + position_words(state.pos_x, state.pos_y, state.pos_z));
    w.at_z = state.pos_z;
}

// The arc as the converter writes it: around the centre it infers, at the
// height of the block's end, or, where its chain does not follow the arc
// whole, as that chain.
void write_arc(NgcWriter& w, const ConversionState& state)
{
    const ArcGeometry arc = arc_geometry(state);
    if (arc.full_circle) {
        refuse(w, state, "full circle: both X and Y increments are zero in arc mode");
        return;
    }
    if (!feed_for_move(w, state)) return;
    const ArcFindings findings = check_arc(arc, state.prev_x, state.prev_y);
    const bool followed =
        !findings.without_centre && !findings.off_circle && !findings.outside_quadrant && !findings.stops_short;
    if (followed) {
        // More than one circle fits: written around the converter's centre,
        // as the CL file has it, and named, as the converter's judgement does.
        if (findings.ambiguous) {
            note(w, state,
                 "arc definition error: " +
                     arc_finding_text(ArcFindingKind::ambiguous, findings, arc, state.prev_x, state.prev_y) +
                     "; written around nc2cl's centre");
        }
        if (state.no_z == 0 || ngc_number(state.pos_z) != ngc_number(w.at_z)) line(w, "G1 Z" + ngc_number(state.pos_z));
        line(w, std::string(arc.clockwise ? "G2 " : "G3 ") + words("X", state.pos_x, "Y", state.pos_y) + " " +
                    words("I", arc.centre_x - state.prev_x, "J", arc.centre_y - state.prev_y));
        w.at_z = state.pos_z;
        return;
    }

    std::string why;
    for (const ArcFindingKind kind : arc_finding_kinds_of(findings, arc)) {
        if (!why.empty()) why += "; ";
        why += arc_finding_text(kind, findings, arc, state.prev_x, state.prev_y);
    }
    std::size_t points = 0;
    std::string chain;
    if (!arc.chain_bounded) {
        double t = arc.start_angle;
        double r = arc.remaining;
        while (r > 0) {
            t = t + arc.step;
            if (arc.clockwise ? t > arc.end_angle : t < arc.end_angle) {
                chain += "G1 " +
                         position_words(arc.radius * std::cos(t) + arc.centre_x,
                                        arc.radius * std::sin(t) + arc.centre_y, state.pos_z) +
                         "\n";
                ++points;
            }
            r = arc.clockwise ? t - arc.end_angle : arc.end_angle - t;
        }
    }
    note(w, state,
         "arc definition error: " + why + "; written as the converter's chain of " + std::to_string(points + 1) +
             (points == 0 ? " straight move" : " straight moves"));
    line(w, "(nc2cl: line " + std::to_string(state.block_line) + ", " + comment_text(why) +
                ": written as the converter's own path)");
    if (!w.refused) {
        w.text += chain;
        if (w.text.size() >= hand_off_bytes) hand_off(w);
    }
    line(w, "G1 " + position_words(state.pos_x, state.pos_y, state.pos_z));
    w.at_z = state.pos_z;
}

} // namespace

std::string ngc_number(double value)
{
    char text[400];
    const int length = std::snprintf(text, sizeof text, "%.4f", value);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return "0";
    std::string s(text, static_cast<std::size_t>(length));
    const std::size_t point = s.find('.');
    if (point != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

void ngc_begin(NgcWriter& w, std::FILE* file, std::string_view program, const ConversionState& state)
{
    w.file = file;
    w.text.clear();
    w.at_z = state.pos_z;
    std::string comment = "(nc2cl: ";
    std::size_t own = program.size();
    while (own > 0 && program[own - 1] != '/' && program[own - 1] != '\\') --own;
    put_name(comment, program.substr(own));
    comment += state.controller == controller_h33 ? ", H33, tool " : ", H55, tool ";
    for (const char* c = state.tool_name; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x80)
            comment += comment_byte(*c);
        else
            put_cp866_as_utf8(comment, byte);
    }
    comment += ')';
    line(w, comment);
    line(w, "G21 G90 G17 G94");
    line(w, "G0 " + position_words(static_cast<double>(state.start_x), static_cast<double>(state.start_y),
                                   static_cast<double>(state.start_z)));
}

void ngc_block(NgcWriter& w, const ConversionState& state)
{
    std::string_view text = state.block_text;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    const auto column = static_cast<std::size_t>(state.block_column);
    const LineReading reading = read_line(text, column, w.carry);
    dialect_take(w.dialect, static_cast<std::size_t>(state.block_line), column,
                 block_dialect(reading, state.motion_mode));
    if (w.refused) return;

    if (state.feed_given == 1) take_feed(w, state);
    if (w.refused) return;
    switch (block_motion(state)) {
    case BlockMotion::none: return;
    case BlockMotion::dwell: {
        // The X word of a dwell counts hundredths of a second.
        const double seconds = static_cast<double>(state.word_x) * part_program_unit;
        if (seconds < 0) {
            refuse(w, state, "dwell of " + ngc_number(seconds) + " s");
            return;
        }
        line(w, "G4 P" + ngc_number(seconds));
        return;
    }
    case BlockMotion::straight: write_straight(w, state); return;
    case BlockMotion::arc_xy: write_arc(w, state); return;
    case BlockMotion::arc_xz: refuse(w, state, "arc in the XZ plane (G18), which the converter does not write"); return;
    case BlockMotion::arc_yz: refuse(w, state, "arc in the YZ plane (G19), which the converter does not write"); return;
    }
}

bool ngc_end(NgcWriter& w)
{
    if (!w.refused && w.moves_unfed && !w.feed_known) {
        w.notes.push_back(
            {w.unfed_line, w.unfed_column, "move without a feed: the program has no feed word; no .ngc is written"});
        w.refused = true;
        w.text.clear();
    }
    if (!w.refused && dialect_foreign(w.dialect)) {
        w.notes.push_back({0, 1, "not in the dialect nc2cl reads (H33/H55); no .ngc is written"});
        w.refused = true;
        w.text.clear();
    }
    if (w.refused) return false;
    line(w, "M2");
    hand_off(w);
    return !w.failed;
}

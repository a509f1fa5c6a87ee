#include "ncsplit/repair.h"

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "inspect/arc_check.h"
#include "inspect/arc_split.h"
#include "inspect/dialect.h"
#include "inspect/line_reading.h"
#include "inspect/report_text.h"
#include "motion/arc_geometry.h"
#include "motion/block_motion.h"
#include "platform/files.h"

namespace {

// The physical lines of the program, walked forward as the blocks come.
struct LineCursor {
    // Counted from 1, like the block_line it is compared with; begin is the offset of that line's
    // first byte.
    long line = 1;
    std::size_t begin = 0;
};

struct RepairWatch {
    ProgramRepair* repair;
    LineCursor cursor;
    LineCarry carry;
    long far_out_since; // the line that first took the tool out of the exact range; 0: never
};

// Positions up to 2^24 hundredths (167772.16 mm) from the origin, where the
// words are exact and their sums in any order give the same hundredth. Once
// the tool has left that range, the converter's positions carry rounding of
// their own: a split would move later arcs otherwise than the blocks it
// replaces, and a second repair would decide them otherwise. Half a
// hundredth past the bound keeps a position on the grid clear of it.
bool position_far_out(const ConversionState& state)
{
    constexpr double bound_mm = (16777216 + 0.5) * part_program_unit;
    return std::fabs(state.pos_x) > bound_mm || std::fabs(state.pos_y) > bound_mm || std::isnan(state.pos_x) ||
           std::isnan(state.pos_y);
}

// Offsets into the program's bytes: content_end stops before the line break, end after it, so the
// two are equal on a last line without a break.
struct PhysicalLine {
    std::size_t begin, content_end, end;
};

PhysicalLine line_at(const std::string& bytes, LineCursor& cursor, long line)
{
    while (cursor.line < line && cursor.begin < bytes.size()) {
        const std::size_t feed = bytes.find('\n', cursor.begin);
        cursor.begin = feed == std::string::npos ? bytes.size() : feed + 1;
        ++cursor.line;
    }
    PhysicalLine p{cursor.begin, bytes.size(), bytes.size()};
    const std::size_t feed = bytes.find('\n', cursor.begin);
    if (feed != std::string::npos) {
        p.end = feed + 1;
        // The test against begin keeps the look at feed - 1 inside this line; without it an empty
        // first line would index before the string.
        p.content_end = feed > cursor.begin && bytes[feed - 1] == '\r' ? feed - 1 : feed;
    }
    return p;
}

// Every block tells of the program's dialect: a program of another one is
// not repaired at all.
void take_dialect(RepairWatch& watch, const ConversionState& state)
{
    std::string_view text = state.block_text;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    const auto column = static_cast<std::size_t>(state.block_column);
    const LineReading reading = read_line(text, column, watch.carry);
    dialect_take(watch.repair->dialect, static_cast<std::size_t>(state.block_line), column,
                 block_dialect(reading, state.motion_mode));
}

bool block_interpreted(void* context, const ConversionState& state)
{
    RepairWatch& watch = *static_cast<RepairWatch*>(context);
    take_dialect(watch, state);
    // The block that takes the tool out starts in the range: its own words decide it.
    const long far_out_since = watch.far_out_since;
    if (far_out_since == 0 && position_far_out(state)) watch.far_out_since = state.block_line;
    const BlockMotion motion = block_motion(state);
    if (motion != BlockMotion::arc_xy && motion != BlockMotion::arc_xz && motion != BlockMotion::arc_yz) return true;

    BlockRepair r{};
    r.line = state.block_line;
    r.column = state.block_column;
    if (motion != BlockMotion::arc_xy) {
        r.reason = motion == BlockMotion::arc_xz ? "arc in the XZ plane (G18)" : "arc in the YZ plane (G19)";
        watch.repair->blocks.push_back(std::move(r));
        return true;
    }
    const ArcGeometry arc = arc_geometry(state);
    if (arc.full_circle) {
        r.reason =
            arc.radius == 0 ? "no X or Y move in arc mode, refused as a full circle" : "full circle, centre ambiguous";
        watch.repair->blocks.push_back(std::move(r));
        return true;
    }
    const ArcFindings findings = check_arc(arc, state.prev_x, state.prev_y);
    if (converter_follows(findings)) return true;
    if (far_out_since != 0) {
        r.reason = "the position is too large for an exact split: more than 167772.16 mm (2^24 hundredths) from the "
                   "start since line ";
        r.reason += std::to_string(far_out_since);
        watch.repair->blocks.push_back(std::move(r));
        return true;
    }

    // Only a block that is a whole line of its own is rewritten: the rest of
    // a long line, or a line with a NUL or Ctrl-Z byte, reads otherwise.
    const std::string& bytes = watch.repair->bytes;
    const PhysicalLine p = line_at(bytes, watch.cursor, state.block_line);
    std::string text = state.block_text;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // A block that more than one circle fits is reported with them wherever it stands.
    if (!findings.ambiguous &&
        (state.block_column != 1 || bytes.compare(p.begin, p.content_end - p.begin, text) != 0)) {
        r.reason = "the block is not a whole line of its own (longer than 98 bytes, or a NUL or Ctrl-Z byte)";
    } else {
        ArcSplit split = split_arc_block(state, arc, findings, text);
        r.split = split.split;
        r.axis_degrees = std::move(split.axis_degrees);
        r.lines = std::move(split.lines);
        r.reason = std::move(split.reason);
        r.line_begin = p.begin;
        r.line_end = p.end;
        r.line_break = bytes.substr(p.content_end, p.end - p.content_end);
    }
    watch.repair->blocks.push_back(std::move(r));
    return true;
}

// The bytes of the part program, which the repair copies from.
bool read_whole_file(const std::string& path, std::string& bytes, std::string& error)
{
    std::FILE* in = platform_open_for_reading(path.c_str(), NameSource::command_line);
    if (in == nullptr) {
        error = "cannot open the part program " + path + ": " + std::strerror(errno);
        return false;
    }
    char chunk[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, n);
    const bool read = std::ferror(in) == 0;
    std::fclose(in);
    if (!read) error = "reading the part program " + path + " failed";
    return read;
}

} // namespace

bool repair_program(const std::string& path, ProgramRepair& repair, std::string& error)
{
    // Clears the results of an earlier run, and the bytes too, which read_whole_file would
    // otherwise append to.
    repair = ProgramRepair{};
    // Tested before opening, so that a directory gets a message of its own.
    if (platform_file_kind(path.c_str(), NameSource::command_line) == FileKind::directory) {
        error = path + " is a directory, not a part program";
        return false;
    }
    if (!read_whole_file(path, repair.bytes, error)) return false;
    repair_program_bytes(repair);
    return true;
}

void repair_program_bytes(ProgramRepair& repair)
{
    repair.blocks.clear();
    repair.dialect = DialectVerdict{};
    if (repair.bytes.empty()) return;

    // The converter's own loop over the bytes just read, its statements and
    // messages thrown away.
    auto state = std::make_unique<ConversionState>();
    init_conversion_state(*state);
    set_controller(*state, controller_h33);
    std::snprintf(state->output_name, sizeof state->output_name, "%s", "ncsplit");
    set_start_point(*state, 0, 0, 0);
    console_attach(state->console, nullptr);
    text_input_attach_bytes(state->input_file, repair.bytes);
    cl_output_attach(state->output_file, nullptr);
    RepairWatch watch{&repair, {}, {}, 0};
    const BlockWatch block_watch{&watch, block_interpreted, nullptr};
    // Bytes in memory cannot fail to be read.
    convert_all_blocks(*state, &block_watch);
    text_input_close(state->input_file);
}

// False for an empty list too, which is what a program gives when the converter follows all its
// arcs. The dialect verdict is not looked at.
bool left_unrepaired(const ProgramRepair& repair)
{
    for (const BlockRepair& r : repair.blocks) {
        if (!r.split) return true;
    }
    return false;
}

bool holds_no_block(const ProgramRepair& repair) { return repair.bytes.empty() || repair.bytes[0] == '\x1a'; }

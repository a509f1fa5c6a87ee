// Arbitrary bytes as the part program, through the whole block loop.
//
// The first two bytes set up the run, the rest is the program:
//   byte 0, bit 0     controller: 1 H33 (feed codes), 0 H55
//   byte 0, bits 1-3  start point, from the table below
//   byte 0, bit 4     the read after the last byte fails instead of ending
//   byte 0, bit 5     the program is preceded by blanks so that the second
//                     64 KiB read of the text starts 16 * byte 1 bytes into it
//   byte 0, bits 6-7  most bytes one read hands out: as asked, 1, 97, 4096
//
// Every arc may rightly give up to a million chain points, so that a program
// of a few kilobytes can take minutes to convert. Programs whose chains come
// to more than chain_point_budget points are skipped: slow by nature, not by
// fault. The table test has rows at the chain bound; the fuzzer spends its
// time on many programs instead. The chains are counted ahead from the
// blocks' words and positions alone, without writing a chain, so that each
// program is converted once.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "blocks/interpret_block.h"
#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "fuzz/fuzz_run.h"
#include "motion/arc_geometry.h"
#include "motion/block_motion.h"
#include "ngc/ngc_writer.h"
#include "record/text_input.h"
#include "support/ngc_reader.h"

namespace {

struct StartPoint {
    const char* typed;
    const char* written; // the FROM statement's numbers
};

const StartPoint start_points[8] = {
    {"0 0 0", "0.00,0.00,0.00"},
    {"25 25 2.5", "25.00,25.00,2.50"},
    {"-10 0 5", "-10.00,0.00,5.00"},
    // 0.005 as a float lies just below 0.005.
    {"0.004 -0.004 0.005", "0.00,-0.00,0.00"},
    {"1e-45 -1e-45 -0", "0.00,-0.00,-0.00"},
    {"123456.78 -98765.43 -0.01", "123456.78,-98765.43,-0.01"},
    // Floats written to 17 significant digits: 1e30 is 1000000015047466219876688855040 as a float.
    {"1e30 -1e30 1e30", "1000000015047466200000000000000.00,-1000000015047466200000000000000.00,"
                        "1000000015047466200000000000000.00"},
    {"3.4e38 -3.4e38 0", "339999995214436420000000000000000000000.00,-339999995214436420000000000000000000000.00,"
                         "0.00"},
};

constexpr std::size_t read_buffer = 1 << 16;
constexpr double chain_point_budget = 20000;
constexpr std::size_t read_pieces[4] = {0, 1, 97, 4096};

struct WorkAhead {
    double blocks = 0;
    double chain_points = 0; // at most, by the arcs' angles and steps
};

// What the program will come to: every line piece interpreted as the block
// loop interprets it, each arc's chain counted from its geometry, and the
// record left as the motion dispatch leaves it after the block, but nothing
// written. Given up as soon as it is over the budget.
WorkAhead work_ahead(std::string_view bytes, const char* start)
{
    WorkAhead work;
    if (bytes.empty()) return work;
    auto state = std::make_unique<ConversionState>();
    init_conversion_state(*state);
    set_controller(*state, controller_h55);
    float x = 0;
    float y = 0;
    float z = 0;
    if (std::sscanf(start, "%f %f %f", &x, &y, &z) != 3) std::abort();
    set_start_point(*state, x, y, z);
    text_input_attach_bytes(state->input_file, bytes);
    while (work.chain_points <= chain_point_budget && read_line_piece(state->input_file, state->line_current) != 0) {
        ++work.blocks;
        // A piece without a letter the block reading looks for moves nothing.
        if (std::strpbrk(state->line_current, "XYZIJFG") == nullptr) continue;
        interpret_block(*state, state->line_current);
        const BlockMotion motion = block_motion(*state);
        if (motion == BlockMotion::arc_xy) {
            const ArcGeometry arc = arc_geometry(*state);
            if (!arc.full_circle && !arc.chain_bounded && arc.remaining > 0) {
                work.chain_points += arc.remaining / std::fabs(arc.step) + 1;
            }
        }
        if (motion == BlockMotion::arc_xy || motion == BlockMotion::arc_xz || motion == BlockMotion::arc_yz) {
            state->centre_i = 0;
            state->centre_j = 0;
        }
        if (motion != BlockMotion::none && motion != BlockMotion::dwell) {
            state->prev_x = state->pos_x;
            state->prev_y = state->pos_y;
            state->prev_z = state->pos_z;
        }
        clear_block_fields(*state);
    }
    text_input_close(state->input_file);
    return work;
}

bool write_block_ngc(void* context, const ConversionState& state)
{
    ngc_block(*static_cast<NgcWriter*>(context), state);
    return true;
}

// The G-code form of the same program, in memory: every line of a written
// file reads back with the tests' RS274 grammar, and it holds no more moves
// than its blocks, their chains and one height move per arc allow.
void check_ngc(const FuzzRun& run, std::string_view bytes, int controller, const char* start, const WorkAhead& work)
{
    auto state = std::make_unique<ConversionState>();
    init_conversion_state(*state);
    set_controller(*state, controller);
    set_tool_name(*state, "T(5)");
    float x = 0;
    float y = 0;
    float z = 0;
    if (std::sscanf(start, "%f %f %f", &x, &y, &z) != 3) std::abort();
    set_start_point(*state, x, y, z);
    cl_output_attach(state->output_file, nullptr);
    text_input_attach_bytes(state->input_file, bytes);
    auto writer = std::make_unique<NgcWriter>();
    ngc_begin(*writer, nullptr, "PART(1).TXT", *state);
    const BlockWatch watch{writer.get(), write_block_ngc, nullptr};
    const bool read = convert_all_blocks(*state, &watch);
    text_input_close(state->input_file);
    if (!read || !ngc_end(*writer)) {
        fuzz_require(writer->refused || !read, run, "G-code neither written nor refused");
        return;
    }
    const NgcProgram ngc = read_ngc(writer->text);
    fuzz_require(ngc.fault.empty(), run, ("G-code that does not read back: " + ngc.fault).c_str());
    double moves = 0;
    for (const NgcItem& item : ngc.items) {
        if (item.kind == NgcKind::line || item.kind == NgcKind::clockwise || item.kind == NgcKind::counter_clockwise)
            ++moves;
    }
    fuzz_require(moves <= 2 * work.blocks + work.chain_points, run, "more G-code moves than the blocks allow");
    fuzz_require(ngc.items.front().kind == NgcKind::comment && ngc.items.front().text.rfind("nc2cl: ", 0) == 0, run,
                 "the G-code does not start with nc2cl's comment");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const std::uint8_t setup = data[0];
    const std::uint8_t boundary = data[1];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    const StartPoint& start = start_points[(setup >> 1) & 7];
    std::string replies = std::string("PART1.TXT\n") + ((setup & 1) != 0 ? "1" : "2") + "\nT5\n" + start.typed + "\n";

    std::string padded;
    FuzzProgram program;
    program.bytes = bytes;
    if ((setup & 0x20) != 0) {
        // One line of blanks, read in pieces of 98 bytes. The pieces before
        // the one the program starts in hold NUL bytes instead, which end
        // each piece's text at once: the same blocks without a word, the same
        // file, in far less time.
        const std::size_t blanks = read_buffer - 16 * std::size_t{boundary};
        const std::size_t nul_bytes = blanks / line_piece_limit * line_piece_limit;
        padded.assign(nul_bytes, '\0');
        padded.append(blanks - nul_bytes, ' ');
        padded.append(bytes);
        program.bytes = padded;
    }
    program.read_fails_at_end = (setup & 0x10) != 0;
    program.read_piece = read_pieces[setup >> 6];

    const WorkAhead work = work_ahead(program.bytes, start.typed);
    if (work.chain_points > chain_point_budget) return -1;

    FuzzRun run = fuzz_run(replies, program);
    fuzz_require(run.input_name == "PART1.TXT" && run.output_name == "PART1_t.dat", run, "file names");
    fuzz_require(run.outcome == ConsoleOutcome::completed || run.outcome == ConsoleOutcome::read_error, run,
                 "a run with every file at hand neither completed nor met its read error");
    fuzz_require(run.file.tool == "T5", run, "TOOLNO is not the tool typed");
    fuzz_require(run.file.from == start.written, run, "FROM is not the start point typed");
    // A block writes one point of its own at most, an arc its chain besides.
    fuzz_require(static_cast<double>(run.file.gotos) <= work.blocks + work.chain_points, run,
                 "more points than the blocks and their arcs allow");
    if (run.outcome == ConsoleOutcome::completed)
        check_ngc(run, program.bytes, (setup & 1) != 0 ? controller_h33 : controller_h55, start.typed, work);
    return 0;
}

#include "clview/replay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "blocks/interpret_block.h"
#include "clfile/statements.h"
#include "driver/conversion_state.h"
#include "driver/run_conversion.h"
#include "driver/text_input.h"
#include "motion/emit_motion.h"

namespace {

// Bytes the writer has produced so far: those handed to its file and those
// still in its buffer. The file is unbuffered, so its position is exact.
std::size_t bytes_written(const ClOutput& out)
{
    return static_cast<std::size_t>(std::ftell(out.file)) + out.used;
}

// The branch the motion dispatch will take for the interpreted block.
BlockMotion motion_of(const ConversionState& state, ArcGeometry& arc)
{
    if (state.dwell_flag == 4) return BlockMotion::dwell;
    if (state.no_x == 1 && state.no_y == 1 && state.no_z == 1) return BlockMotion::none;
    if (state.motion_mode == 1) return BlockMotion::straight;
    if (state.plane == 17) {
        arc = arc_geometry(state);
        return arc.full_circle ? BlockMotion::full_circle : BlockMotion::arc;
    }
    return state.plane == 18 ? BlockMotion::arc_xz : BlockMotion::arc_yz;
}

void set_up(ConversionState& state, const ReplaySettings& settings)
{
    state.motion_mode = 1;
    state.plane = 17;
    state.controller = settings.controller;
    state.unit_scale = 0.01;
    const std::size_t tool_length = std::min(settings.tool.size(), sizeof state.tool_name - 1);
    std::memcpy(state.tool_name, settings.tool.data(), tool_length);
    state.tool_name[tool_length] = '\0';
    std::snprintf(state.output_name, sizeof state.output_name, "%s", "clview");
    state.start_x = settings.start_x;
    state.start_y = settings.start_y;
    state.start_z = settings.start_z;
    state.prev_x = state.pos_x = state.out_x = static_cast<double>(settings.start_x);
    state.prev_y = state.pos_y = state.out_y = static_cast<double>(settings.start_y);
    state.prev_z = state.pos_z = state.out_z = static_cast<double>(settings.start_z);
}

struct ByteRange {
    std::size_t begin, end;
};

// One pass over the program as the converter's block loop makes it, one
// line piece after the other; the look-ahead of the loop changes nothing
// that is written.
bool convert_blocks(ConversionState& state, Replay& replay, std::vector<ByteRange>& ranges)
{
    std::size_t line = 1;
    std::size_t column = 1;
    char piece[line_piece_limit + 1];
    for (;;) {
        // A zero-filled piece holds a line feed only where the reading put
        // one, even when the line holds NUL bytes.
        std::memset(piece, 0, sizeof piece);
        if (!read_line_piece(state.input_file, piece)) break;
        const bool ends_line = std::memchr(piece, '\n', sizeof piece) != nullptr;

        clear_block_fields(state);
        std::strcpy(state.line_current, piece);
        std::strcpy(state.block_text, piece);
        ReplayedBlock block{};
        block.line = line;
        block.column = column;
        block.text = piece;
        if (!block.text.empty() && block.text.back() == '\n') block.text.pop_back();
        block.start_x = state.prev_x;
        block.start_y = state.prev_y;
        block.start_z = state.prev_z;

        const std::size_t begin = bytes_written(state.output_file);
        interpret_block(state, state.line_current);
        block.motion = motion_of(state, block.arc);
        block.feed_given = state.feed_given == 1;
        block.end_x = state.pos_x;
        block.end_y = state.pos_y;
        block.end_z = state.pos_z;
        emit_motion(state);
        ranges.push_back({begin, bytes_written(state.output_file)});
        replay.blocks.push_back(std::move(block));

        if (ends_line) {
            ++line;
            column = 1;
        } else {
            column += line_piece_limit;
        }
    }
    return !state.input_file.failed;
}

bool read_scratch(std::FILE* file, std::string& bytes)
{
    if (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;
    char chunk[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    return !std::ferror(file);
}

// The statements of the written bytes, and each block's range of them.
void split_statements(const std::string& bytes, const std::vector<ByteRange>& ranges, Replay& replay)
{
    std::vector<std::size_t> starts;
    replay.line_begin.push_back(0);
    std::size_t at = 0;
    while (at < bytes.size()) {
        starts.push_back(at);
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        replay.text.append(bytes, at, end - at);
        replay.line_begin.push_back(replay.text.size());
        at = end == bytes.size() ? end : end + 2;
    }
    auto index_of = [&starts](std::size_t offset) {
        return static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), offset) - starts.begin());
    };
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        ReplayedBlock& block = replay.blocks[i];
        block.first_statement = index_of(ranges[i].begin);
        block.statement_count = index_of(ranges[i].end) - block.first_statement;
    }
}

} // namespace

bool replay_program(const std::string& path, const ReplaySettings& settings, Replay& replay, std::string& error)
{
    replay = Replay{};
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        error = path + " is a directory, not a part program";
        return false;
    }
    std::FILE* input = std::fopen(path.c_str(), "rb");
    if (input == nullptr) {
        error = "cannot open the part program " + path;
        return false;
    }
    std::FILE* output = std::tmpfile();
    std::FILE* console = std::tmpfile();
    if (output == nullptr || console == nullptr) {
        error = "no scratch file for the conversion can be created";
        std::fclose(input);
        if (output != nullptr) std::fclose(output);
        if (console != nullptr) std::fclose(console);
        return false;
    }

    // The record is large: it lives on the heap, zero-filled as the
    // converter's does.
    auto state = std::make_unique<ConversionState>();
    set_up(*state, settings);
    state->console_out = console;
    text_input_attach(state->input_file, input);
    cl_output_attach(state->output_file, output);

    ClOutput& out = state->output_file;
    write_header_statement(out);
    write_tool_statement(out, state->tool_name);
    write_start_statement(out, state->prev_x, state->prev_y, state->prev_z);
    std::vector<ByteRange> ranges;
    const bool read = convert_blocks(*state, replay, ranges);
    write_end_statement(out);
    text_input_close(state->input_file);

    // What is still in the writer's buffer goes to the scratch file, which
    // is then read back whole.
    bool complete = !out.failed && (out.used == 0 || std::fwrite(out.buffer, 1, out.used, out.file) == out.used);
    out.used = 0;
    std::string bytes;
    complete = complete && read_scratch(output, bytes);
    std::fclose(output);
    std::fclose(console);
    if (!read) {
        error = "reading the part program " + path + " failed";
        return false;
    }
    if (!complete) {
        error = "the scratch file of the conversion cannot be written or read";
        return false;
    }
    split_statements(bytes, ranges, replay);
    return true;
}

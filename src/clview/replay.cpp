#include "clview/replay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "clfile/statements.h"
#include "clview/word_check.h"
#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "motion/block_motion.h"
#include "record/conversion_state.h"

namespace {

void set_up(ConversionState& state, const ReplaySettings& settings)
{
    init_conversion_state(state);
    state.controller = settings.controller;
    state.unit_scale = part_program_unit;
    const std::size_t tool_length = std::min(settings.tool.size(), sizeof state.tool_name - 1);
    std::memcpy(state.tool_name, settings.tool.data(), tool_length);
    state.tool_name[tool_length] = '\0';
    std::snprintf(state.output_name, sizeof state.output_name, "%s", "clview");
    set_start_point(state, settings.start_x, settings.start_y, settings.start_z);
}

struct ByteRange {
    std::size_t begin, end;
};

// What the replay learns of each block as the converter's block loop hands
// it by.
struct ReplayWatch {
    Replay* replay;
    std::vector<ByteRange>* ranges;
    WordCheckCarry words;
};

bool block_interpreted(void* context, const ConversionState& state)
{
    ReplayWatch& watch = *static_cast<ReplayWatch*>(context);
    ReplayedBlock block{};
    block.line = static_cast<std::size_t>(state.block_line);
    block.column = static_cast<std::size_t>(state.block_column);
    block.text = state.block_text;
    if (!block.text.empty() && block.text.back() == '\n') block.text.pop_back();
    block.start_x = state.prev_x;
    block.start_y = state.prev_y;
    block.start_z = state.prev_z;
    block.end_x = state.pos_x;
    block.end_y = state.pos_y;
    block.end_z = state.pos_z;
    block.feed_given = state.feed_given == 1;
    block.word_findings = check_block_words({block.text, block.column, state.motion_mode}, watch.words);
    switch (block_motion(state)) {
    case BlockMotion::none: block.motion = ReplayedMotion::none; break;
    case BlockMotion::dwell: block.motion = ReplayedMotion::dwell; break;
    case BlockMotion::straight: block.motion = ReplayedMotion::straight; break;
    case BlockMotion::arc_xz: block.motion = ReplayedMotion::arc_xz; break;
    case BlockMotion::arc_yz: block.motion = ReplayedMotion::arc_yz; break;
    case BlockMotion::arc_xy:
        block.arc = arc_geometry(state);
        block.motion = block.arc.full_circle ? ReplayedMotion::full_circle : ReplayedMotion::arc;
        break;
    }
    watch.replay->blocks.push_back(std::move(block));
    const std::size_t at = cl_output_position(state.output_file);
    watch.ranges->push_back({at, at});
    return true;
}

void block_emitted(void* context, const ConversionState& state)
{
    ReplayWatch& watch = *static_cast<ReplayWatch*>(context);
    watch.ranges->back().end = cl_output_position(state.output_file);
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
    console_attach(state->console, console);
    text_input_attach(state->input_file, input);
    cl_output_attach(state->output_file, output);

    ClOutput& out = state->output_file;
    write_header_statement(out);
    write_tool_statement(out, state->tool_name);
    write_start_statement(out, state->prev_x, state->prev_y, state->prev_z);
    std::vector<ByteRange> ranges;
    ReplayWatch watch{&replay, &ranges, {}};
    const BlockWatch block_watch{&watch, block_interpreted, block_emitted};
    const bool read = convert_all_blocks(*state, &block_watch);
    write_end_statement(out);
    text_input_close(state->input_file);

    // The scratch file, with everything written, is read back whole.
    bool complete = cl_output_flush(out);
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

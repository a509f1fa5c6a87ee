#include "clview/replay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/line_feed_search.h"
#include "clfile/statements.h"
#include "clview/word_check.h"
#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "inspect/arc_check.h"
#include "inspect/arc_split.h"
#include "motion/block_motion.h"
#include "platform/files.h"
#include "record/conversion_state.h"

namespace {

void set_up(ConversionState& state, const ReplaySettings& settings)
{
    init_conversion_state(state);
    set_controller(state, settings.controller);
    const std::size_t tool_length = std::min(settings.tool.size(), sizeof state.tool_name - 1);
    std::memcpy(state.tool_name, settings.tool.data(), tool_length);
    state.tool_name[tool_length] = '\0';
    std::snprintf(state.output_name, sizeof state.output_name, "%s", "clview");
    set_start_point(state, settings.start_x, settings.start_y, settings.start_z);
}

// What the replay learns of each block as the converter's block loop hands
// it by, and the bytes written since the last piece was handed on.
struct ReplayWatch {
    const ReplayConsumer* consumer;
    ClOutput* out;
    std::string bytes;
    std::vector<std::string_view> statements;
    ReplayedBlock block;
    std::size_t blocks;
    bool stopped; // the consumer wants no more
    LineCarry words;
};

void take_bytes(void* context, const char* bytes, std::size_t size)
{
    static_cast<ReplayWatch*>(context)->bytes.append(bytes, size);
}

// Everything written since the last piece, handed on as `block`'s
// statements. The writers end every statement in CR LF but FINI, which
// ends the file.
void hand_on(ReplayWatch& watch, const ReplayedBlock* block)
{
    cl_make_room(*watch.out);
    if (watch.bytes.empty()) return;
    watch.statements.clear();
    const std::string_view bytes = watch.bytes;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // The CR LF that ends a statement is the first line feed's, unless
        // a bare line feed stands before it (in a tool name, say).
        const std::size_t feed = next_line_feed(bytes.data(), at, bytes.size());
        std::size_t end =
            feed > at && feed < bytes.size() && bytes[feed - 1] == '\r' ? feed - 1 : bytes.find("\r\n", at);
        if (end == std::string_view::npos) end = bytes.size();
        watch.statements.push_back(bytes.substr(at, end - at));
        at = end == bytes.size() ? end : end + 2;
    }
    if (!watch.consumer->take(watch.consumer->context, block, watch.statements)) watch.stopped = true;
    watch.bytes.clear();
}

// Whether ncsplit would rewrite an arc the converter does not follow, by
// its own decision on the block as it stands.
bool ncsplit_splits(const ConversionState& state, const ReplayedBlock& block)
{
    const ArcFindings findings = check_arc(block.arc, state.prev_x, state.prev_y);
    if (converter_follows(findings) || !block_is_whole_line(state)) return false;
    return split_arc_block(state, block.arc, findings, block.text).split;
}

bool block_interpreted(void* context, const ConversionState& state)
{
    ReplayWatch& watch = *static_cast<ReplayWatch*>(context);
    hand_on(watch, nullptr);
    if (watch.stopped) return false;
    ReplayedBlock& block = watch.block;
    // The text's room is kept from block to block: most blocks are longer
    // than a string holds in place.
    std::string text = std::move(block.text);
    block = ReplayedBlock{};
    block.line = static_cast<std::size_t>(state.block_line);
    block.column = static_cast<std::size_t>(state.block_column);
    text.assign(state.block_text);
    block.text = std::move(text);
    if (!block.text.empty() && block.text.back() == '\n') block.text.pop_back();
    block.start_x = state.prev_x;
    block.start_y = state.prev_y;
    block.start_z = state.prev_z;
    block.end_x = state.pos_x;
    block.end_y = state.pos_y;
    block.end_z = state.pos_z;
    block.feed_given = state.feed_given == 1;
    const LineReading reading = read_line(block.text, block.column, watch.words);
    block.word_findings = check_block_words(reading, state.motion_mode);
    block.dialect = block_dialect(reading, state.motion_mode);
    switch (block_motion(state)) {
    case BlockMotion::none: block.motion = ReplayedMotion::none; break;
    case BlockMotion::dwell: block.motion = ReplayedMotion::dwell; break;
    case BlockMotion::straight: block.motion = ReplayedMotion::straight; break;
    case BlockMotion::arc_xz: block.motion = ReplayedMotion::arc_xz; break;
    case BlockMotion::arc_yz: block.motion = ReplayedMotion::arc_yz; break;
    case BlockMotion::arc_xy:
        block.arc = arc_geometry(state);
        block.motion = block.arc.full_circle ? ReplayedMotion::full_circle : ReplayedMotion::arc;
        if (!block.arc.full_circle) block.ncsplit_splits = ncsplit_splits(state, block);
        break;
    }
    ++watch.blocks;
    return true;
}

void block_emitted(void* context, const ConversionState&)
{
    ReplayWatch& watch = *static_cast<ReplayWatch*>(context);
    // A block that wrote nothing is handed on all the same: the check
    // judges every block.
    cl_make_room(*watch.out);
    if (watch.bytes.empty()) {
        watch.statements.clear();
        if (!watch.consumer->take(watch.consumer->context, &watch.block, watch.statements)) watch.stopped = true;
        return;
    }
    hand_on(watch, &watch.block);
}

} // namespace

namespace {

std::FILE* open_part_program(const std::string& path, std::string& error)
{
    if (platform_file_kind(path.c_str(), NameSource::command_line) == FileKind::directory) {
        error = path + " is a directory, not a part program";
        return nullptr;
    }
    std::FILE* input = platform_open_for_reading(path.c_str(), NameSource::command_line);
    if (input == nullptr) error = "cannot open the part program " + path + ": " + std::strerror(errno);
    return input;
}

} // namespace

bool read_part_program(const std::string& path, std::string& bytes, std::string& error)
{
    bytes.clear();
    std::FILE* input = open_part_program(path, error);
    if (input == nullptr) return false;
    char chunk[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, input)) > 0) bytes.append(chunk, n);
    const bool read = std::ferror(input) == 0;
    std::fclose(input);
    if (!read) error = "reading the part program " + path + " failed";
    return read;
}

bool replay_program(const std::string& path, const std::string* bytes, const ReplaySettings& settings,
                    const ReplayConsumer& consumer, std::size_t& blocks, std::string& error)
{
    blocks = 0;
    std::FILE* input = nullptr;
    if (bytes == nullptr) {
        input = open_part_program(path, error);
        if (input == nullptr) return false;
    }

    // The record is large: it lives on the heap, zero-filled as the
    // converter's does.
    auto state = std::make_unique<ConversionState>();
    set_up(*state, settings);
    // The converter's console texts are not wanted here: the watch sees every
    // block, and the messages are counted in the record all the same.
    console_attach(state->console, nullptr);
    if (input != nullptr)
        text_input_attach(state->input_file, input);
    else
        text_input_attach_bytes(state->input_file, *bytes);
    ReplayWatch watch{&consumer, &state->output_file, {}, {}, {}, 0, false, {}};
    cl_output_attach_sink(state->output_file, take_bytes, &watch);

    ClOutput& out = state->output_file;
    write_opening_statements(*state);
    const BlockWatch block_watch{&watch, block_interpreted, block_emitted};
    const bool read = convert_all_blocks(*state, &block_watch);
    if (!watch.stopped) {
        write_end_statement(out);
        hand_on(watch, nullptr);
    }
    text_input_close(state->input_file);
    blocks = watch.blocks;
    if (!read) {
        error = "reading the part program " + path + " failed";
        return false;
    }
    return true;
}

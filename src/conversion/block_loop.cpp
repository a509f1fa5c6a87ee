#include "conversion/block_loop.h"

#include <cstring>

#include "blocks/interpret_block.h"
#include "clfile/statements.h"
#include "motion/block_motion.h"
#include "motion/emit_motion.h"

namespace {

bool ends_line(const char* piece, std::size_t length) { return length != 0 && piece[length - 1] == '\n'; }

} // namespace

void clear_block_fields(ConversionState& state)
{
    state.no_x = 0;
    state.no_y = 0;
    state.no_z = 0;
    state.word_x = 0;
    state.word_y = 0;
    state.word_z = 0;
    state.word_i = 0;
    state.word_j = 0;
    state.dwell_flag = 0;
    state.feed_given = 0;
    state.word_f = 0;
}

bool convert_block(ConversionState& state, char* block, const BlockWatch* watch)
{
    interpret_block(state, block);
    if (watch != nullptr && watch->interpreted != nullptr && !watch->interpreted(watch->context, state)) return false;
    if (watch != nullptr && watch->arc != nullptr && block_motion(state) == BlockMotion::arc_xy) {
        const ArcGeometry arc = arc_geometry(state);
        watch->arc(watch->context, state, arc);
        emit_motion(state, &arc);
    } else {
        emit_motion(state);
    }
    if (watch != nullptr && watch->emitted != nullptr) watch->emitted(watch->context, state);
    return true;
}

bool convert_all_blocks(ConversionState& state, const BlockWatch* watch)
{
    TextInput& in = state.input_file;
    std::size_t current_length = read_line_piece(in, state.line_current);
    state.current_block = current_length != 0 ? state.line_current : nullptr;
    if (in.failed) return false;
    if (state.current_block != nullptr) std::memcpy(state.block_text, state.line_current, current_length + 1);
    std::size_t next_length = read_line_piece(in, state.line_next);
    state.next_block = next_length != 0 ? state.line_next : nullptr;
    if (in.failed) return false;
    state.block_line = 1;
    state.block_column = 1;

    while (state.current_block != nullptr) {
        if (!convert_block(state, state.current_block, watch)) break;
        if (state.next_block == nullptr) break;

        // A piece that ends its line puts the next on the next line; the
        // rest of a long line goes on in the same one. The block's own text
        // is cut short by its reading, its unaltered copy is not.
        if (ends_line(state.block_text, current_length)) {
            ++state.block_line;
            state.block_column = 1;
        } else {
            state.block_column += static_cast<long>(line_piece_limit);
        }
        current_length = next_length;

        // The whole buffer, the piece and its terminator among it: a copy of
        // fixed size needs no library call, and nothing reads past the
        // terminator. A NUL byte inside ends the text all the same.
        static_assert(sizeof state.line_current == sizeof state.line_next &&
                      sizeof state.block_text == sizeof state.line_current);
        std::memcpy(state.line_current, state.line_next, sizeof state.line_current);
        std::memcpy(state.block_text, state.line_current, sizeof state.block_text);
        clear_block_fields(state);
        next_length = read_line_piece(in, state.line_next);
        state.next_block = next_length != 0 ? state.line_next : nullptr;
        if (in.failed) return false;
    }
    return true;
}

ProgramEnd convert_program(ConversionState& state, const BlockWatch* watch)
{
    const bool read = convert_all_blocks(state, watch);
    if (!read) {
        // A read error is never taken for the end of the program.
        cl_output_abandon(state.output_file);
        text_input_close(state.input_file);
        return ProgramEnd::read_failed;
    }
    write_end_statement(state.output_file);
    text_input_close(state.input_file);
    return cl_output_close(state.output_file) ? ProgramEnd::written : ProgramEnd::write_failed;
}

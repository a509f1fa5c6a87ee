#include "blocks/interpret_block.h"

#include <cstring>

#include "blocks/read_word.h"
#include "blocks/word_values.h"

namespace {

// The first occurrence of each letter a block is read for, found in one pass
// over the line instead of one search per letter.
enum Letter { letter_x, letter_y, letter_z, letter_i, letter_j, letter_f, letter_g, letter_count };

struct LetterTable {
    unsigned char slot[256];
};

constexpr LetterTable letter_table = [] {
    LetterTable table{};
    for (unsigned char& s : table.slot) s = letter_count;
    table.slot[static_cast<unsigned char>('X')] = letter_x;
    table.slot[static_cast<unsigned char>('Y')] = letter_y;
    table.slot[static_cast<unsigned char>('Z')] = letter_z;
    table.slot[static_cast<unsigned char>('I')] = letter_i;
    table.slot[static_cast<unsigned char>('J')] = letter_j;
    table.slot[static_cast<unsigned char>('F')] = letter_f;
    table.slot[static_cast<unsigned char>('G')] = letter_g;
    return table;
}();

struct FirstLetters {
    const char* at[letter_count + 1];
};

// Taken from the end of the line backwards, the last position stored for a
// letter is its first occurrence, with no test per character.
FirstLetters find_first_letters(const char* block)
{
    FirstLetters first{};
#pragma GCC unroll 4
    for (std::size_t i = std::strlen(block); i-- > 0;)
        first.at[letter_table.slot[static_cast<unsigned char>(block[i])]] = block + i;
    return first;
}

// Reads the first occurrence of `letter` into `word`. False when the block
// has none, or its value text is empty or longer than `capacity` - 1
// characters: then the word counts as absent. The value is read where it
// stands in the line and ends where the value text ends, as it would in a
// copy of the text.
bool read_first_word(const FirstLetters& first, Letter letter, std::size_t capacity, float& word)
{
    const char* at = first.at[letter];
    return at != nullptr && read_float_value_text(at + 1, capacity, word);
}

// What the state holds of one of X, Y, Z: its word, the increment, the
// accumulated position, its output form, and whether the block lacks it.
struct Axis {
    float& word;
    double& step;
    double& pos;
    double& out;
    int& absent;
};

// Reads one axis of the block into `axis`.
void read_axis(const ConversionState& state, const FirstLetters& first, Letter letter, const Axis& axis)
{
    if (read_first_word(first, letter, coordinate_value_capacity, axis.word)) {
        axis.step = static_cast<double>(axis.word) * state.unit_scale;
        axis.pos = axis.pos + axis.step;
        axis.out = output_form(axis.pos);
    } else {
        axis.absent = 1;
        axis.step = 0;
    }
}

double read_centre(const ConversionState& state, const FirstLetters& first, Letter letter, float& word)
{
    if (!read_first_word(first, letter, coordinate_value_capacity, word)) return 0;
    return static_cast<double>(word) * state.unit_scale;
}

void act_on_code(ConversionState& state, bool& dwell_taken_back)
{
    switch (state.word_g) {
    case motion_straight:
    case motion_clockwise:
    case motion_counter_clockwise: state.motion_mode = state.word_g; break;
    case plane_xy:
    case plane_xz:
    case plane_yz: state.plane = state.word_g; break;
    case code_dwell:
        state.dwell_flag = code_dwell;
        // A dwell block's X word does not move the tool: its increment comes
        // back out of the position, once however many G4 words the block has.
        if (!dwell_taken_back) {
            state.pos_x = state.pos_x - state.step_x;
            if (state.no_x == 0) state.out_x = output_form(state.pos_x);
            dwell_taken_back = true;
        }
        break;
    default: break;
    }
}

} // namespace

void interpret_block(ConversionState& state, char* block)
{
    const FirstLetters first = find_first_letters(block);
    read_axis(state, first, letter_x, {state.word_x, state.step_x, state.pos_x, state.out_x, state.no_x});
    read_axis(state, first, letter_y, {state.word_y, state.step_y, state.pos_y, state.out_y, state.no_y});
    read_axis(state, first, letter_z, {state.word_z, state.step_z, state.pos_z, state.out_z, state.no_z});
    state.centre_i = read_centre(state, first, letter_i, state.word_i);
    state.centre_j = read_centre(state, first, letter_j, state.word_j);

    state.feed_given = read_first_word(first, letter_f, code_value_capacity, state.word_f) ? 1 : 0;

    // Every G of the line, from left to right, each examined once; of two
    // codes of one group the later wins. A G word whose value is no integer
    // (G-, G.5, or beyond the range of an int) acts on nothing.
    if (first.at[letter_g] == nullptr) return;
    char* first_g = block + (first.at[letter_g] - block);
    bool dwell_taken_back = false;
    for (state.g_cursor = first_g; state.g_cursor != nullptr; state.g_cursor = state.g_next) {
        // The code is read where it stands: its digits end where they would
        // in a copy of the value text, whose end is no digit either.
        const char* value = state.g_cursor + 1;
        const std::size_t length = value_text_length(value);
        if (length != 0 && length < code_value_capacity && convert_int_word(value, state.word_g)) {
            act_on_code(state, dwell_taken_back);
        }
        state.g_next = std::strchr(state.g_cursor + 1, 'G');
    }
    // What the scan leaves of the line: the text before its first G.
    *first_g = '\0';
    state.g_cursor = first_g;
}

// The one record of all conversion state: modal codes, word values,
// increments, positions, names, streams and line buffers. It starts
// zero-filled and lives for one whole conversion run; every operation of the
// converter works on the same instance. The fields are grouped by how long
// they live: the run, the block, the dialogue.
#pragma once

#include "clfile/cl_output.h"
#include "clfile/statement_texts.h"
#include "record/console.h"
#include "record/console_input.h"
#include "record/text_input.h"

// Motion modes (motion_mode), set by G1, G2 and G3.
inline constexpr int motion_straight = 1;          // G1
inline constexpr int motion_clockwise = 2;         // G2
inline constexpr int motion_counter_clockwise = 3; // G3

// Planes (plane), set by G17, G18 and G19.
inline constexpr int plane_xy = 17; // G17
inline constexpr int plane_xz = 18; // G18
inline constexpr int plane_yz = 19; // G19

// The dwell code G4, and the mark it leaves in dwell_flag.
inline constexpr int code_dwell = 4;

// Controllers (controller), as the operator answers the menu: 1 decodes feed
// codes, any other number writes feeds as they stand.
inline constexpr int controller_h33 = 1;
inline constexpr int controller_h55 = 2;

// Part-program units (hundredths of a millimetre) to millimetres.
inline constexpr double part_program_unit = 0.01;

// Text buffers of the record; a line piece is at most line_piece_limit bytes.
inline constexpr int name_capacity = 80;
inline constexpr int tool_capacity = static_cast<int>(tool_name_limit) + 1;
inline constexpr int line_capacity = 100;
static_assert(line_piece_limit + 1 < line_capacity, "a line piece and its terminator fit a line buffer");

struct ConversionState {
    // --- The run: modal codes and settings, kept from block to block -------
    int motion_mode;   // motion_straight, motion_clockwise or motion_counter_clockwise
    int plane;         // plane_xy, plane_xz or plane_yz
    int controller;    // controller_h33, or any other number for undecoded feeds
    double unit_scale; // 0 until set_controller sets part_program_unit

    // Positions, kept from block to block.
    double pos_x, pos_y, pos_z;    // current absolute position of the tool
    double out_x, out_y, out_z;    // the same in the form written to GOTO statements
    double prev_x, prev_y, prev_z; // end of the last handled move: where an arc starts
    long block_messages;           // blocks reported on the console so far

    // --- The block: cleared by the block loop after every block ------------
    float word_x, word_y, word_z; // X, Y, Z word values, hundredths
    float word_i, word_j;         // I, J word values, hundredths
    float word_f;                 // F word value, unscaled
    int no_x, no_y, no_z;         // 1 when the block has no X, Y, Z word
    int dwell_flag;               // code_dwell when the block holds G4
    int feed_given;               // 1 when the block holds an F word; cleared once its feed is written

    // --- The block: rewritten by every block's interpretation --------------
    int word_g;                    // the G code last examined
    double step_x, step_y, step_z; // signed increments, millimetres; 0 when the word is absent
    double centre_i, centre_j;     // I, J in millimetres; cleared after an arc-mode block
    char* g_cursor;                // the G-word scan of the block: the G being read
    char* g_next;                  // and the next G after it

    // Where the current block stands in the part program, for messages.
    long block_line;   // 1-based line
    long block_column; // 1-based column: above 1 for the rest of a cut long line

    // --- The dialogue: values, names and files, set once -------------------
    float start_x, start_y, start_z; // the start point as typed
    char input_name[name_capacity];  // the part program's name as typed
    char base_name[name_capacity];   // input_name up to its first dot
    int name_index;                  // characters copied into base_name
    char suffix[name_capacity];      // "_t.dat"
    char output_name[2 * name_capacity];
    char tool_name[tool_capacity]; // at most tool_name_limit characters (set_tool_name)
    TextInput input_file;          // the part program
    ClOutput output_file;          // the cutter-location file

    // The console: replies come from console_in, every text goes through console.
    ConsoleInput console_in;
    Console console;

    // --- Line buffers: the block being converted and the look-ahead --------
    char line_current[line_capacity];
    char line_next[line_capacity];
    char* current_block;            // line_current, or null once the input is exhausted
    char* next_block;               // line_next, or null when the look-ahead found the end
    char block_text[line_capacity]; // unaltered copy of the current block, for messages
};

// The one record of all conversion state: modal codes, word values,
// increments, positions, names, streams and line buffers. It starts
// zero-filled and lives for one whole conversion run; every operation of the
// converter works on the same instance.
#pragma once

#include <cstdio>

#include "clfile/cl_output.h"
#include "driver/console_input.h"
#include "driver/text_input.h"

struct ConversionState {
    // Modal codes and run settings, kept from block to block.
    int motion_mode;   // 1 straight move, 2 clockwise arc, 3 counter-clockwise arc
    int plane;         // 17 XY, 18 XZ, 19 YZ
    int controller;    // 1 "H33" (feed codes decoded), any other value "H55"
    double unit_scale; // part-program units (0.01 mm) to millimetres

    // Values of the block being converted.
    float word_x, word_y, word_z;
    float word_i, word_j;
    float word_f;
    int word_g;
    double step_x, step_y, step_z;
    double centre_i, centre_j;
    int no_x, no_y, no_z;
    int dwell_flag;
    int feed_given;

    // Positions, kept from block to block.
    double pos_x, pos_y, pos_z;    // current absolute position of the tool
    double out_x, out_y, out_z;    // the same in the form written to GOTO statements
    double prev_x, prev_y, prev_z; // end of the last handled move: where an arc starts

    // Dialogue values, names and files.
    float start_x, start_y, start_z;
    char input_name[80];
    char base_name[80];
    int name_index;
    char suffix[80];
    char output_name[80 + 80];
    char tool_name[40];
    TextInput input_file;
    ClOutput output_file;

    // The console: replies come from console_in, prompts and messages go to console_out.
    ConsoleInput console_in;
    std::FILE* console_out;

    // Line buffers and cursors.
    char line_current[100];
    char line_next[100];
    char* current_block; // line_current, or null once the input is exhausted
    char* next_block;    // line_next, or null when the look-ahead found the end
    char block_text[100];
    char* g_cursor;
    char* g_next;
};

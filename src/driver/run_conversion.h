// One conversion run: the dialogue, the files, the block loop and the closing
// messages, on the state record and the streams it is handed.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/exit_status.h"
#include "record/conversion_state.h"

// How a run reaches the file system and the operator's terminal. The program
// uses system_run_actions(); tests and fuzzers hand in their own, with a
// context of their own that every action is handed.
struct RunActions {
    void* context;
    // The part program opened for reading, or null when it cannot be read
    // (absent, unreadable, a directory).
    std::FILE* (*open_input)(void* context, const char* name);
    // True when the output name leads to the part program itself (by a
    // link, a second name, a mount), which writing would destroy.
    bool (*output_is_input)(void* context, const char* input_name, const char* output_name);
    // The file that is to become the cutter-location file `name`, or null
    // when it could not be written; nothing of an earlier file changes yet.
    std::FILE* (*open_output)(void* context, const char* name);
    // Once its stream is closed: the file put in place of the name when the
    // run is `complete` (false when it cannot be), otherwise given up, so
    // that nothing is left under the name and an earlier file stays.
    bool (*finish_output)(void* context, bool complete);
    // Waits for one key press on the operator's terminal.
    void (*wait_for_key)(void* context);
    // The replies are typed by an operator at a terminal: a slip is asked
    // again, and the run ends on a key press.
    bool typed_at_terminal;
    // How the converter's own texts reach the screen.
    TextRecoder recoder;
    // Where a script's replies that a terminal would refuse are named (the
    // run then ends with findings); null: nowhere.
    std::FILE* notes = nullptr;
    // The tool name typed at the terminal in code page 866, as TOOLNO/ must
    // hold it (the terminal's character set may be another); null: the bytes
    // as typed.
    Cp866Text (*tool_in_cp866)(void* context, std::string_view typed, std::string& cp866) = nullptr;
};

// The system's files, the output written under a temporary name beside its
// own and renamed once complete (held in `output`).
struct FileReplacement;
RunActions system_run_actions(FileReplacement& output);

// Output name of an input name: the name up to its first dot (a dot in first
// place stays), with a dot as sixteenth character when the whole 80 bytes
// hold none, followed by "_t.dat". Fills base_name, name_index, suffix and
// output_name of `state` from its input_name.
void derive_output_name(ConversionState& state);

// Runs one whole conversion on a zero-filled `state` and returns how it
// ended: clean, findings when a block was reported (look at the file), or
// failed when a file cannot be opened, read or written or the replies ended
// early.
ExitStatus run_conversion(ConversionState& state, std::FILE* console_in, std::FILE* console_out,
                          const RunActions& actions);

// The controller, the tool and the start point asked as the dialogue asks
// them, for part programs named beforehand (files dropped on the program):
// into `state`, which is made ready for them. False when the input ended
// before the last reply, which is said on the console (and at a terminal a
// key awaited, as at every ending of the dialogue).
bool ask_conversion_answers(ConversionState& state, std::FILE* console_in, std::FILE* console_out,
                            const RunActions& actions);

// The end of a run whose answers were asked: the operator reads the result
// before pressing a key (the console window closes after it).
void end_asked_run(ConversionState& state, const RunActions& actions);

// The command line: nothing for the dialogue, --help, --version, or the
// answers of the dialogue given as options and the part programs to convert
// with them.
#pragma once

#include <string>
#include <vector>

#include "options/option_table.h"

enum class CommandForm {
    dialogue, // no arguments: the operator's dialogue
    help,
    version,
    convert_files, // the batch form
    // Part programs and no option, as when files are dropped on the
    // program: the answers are asked once at the terminal; without one it
    // is the usage error of `error`.
    files_to_ask_for,
    usage_error,
};

struct CommandLine {
    CommandForm form = CommandForm::dialogue;
    std::string error; // for a usage error: one line, naming the option
    int controller = 0;
    std::string tool; // as given: the conversion cuts it (set_tool_name)
    float start_x = 0, start_y = 0, start_z = 0;
    int jobs = 0;             // 0: as many as the cores the process may use
    std::string output_dir;   // empty: each output beside its input
    bool sync_to_disk = true; // each output on the disk before it takes its name
    bool gcode = false;       // --format ngc: G-code instead of the cutter-location file
    std::vector<std::string> files;
};

// `expansions`: what each file pattern of argv stands for, where the program
// expands them itself (Windows).
CommandLine parse_command_line(int argc, const char* const* argv, const OperandExpansions* expansions = nullptr);

// The text of --help.
const char* usage_text();

/*
 * Turns the argument vector into one CommandLine, whose form tells the caller what to run, and
 * builds the help text. The parser pulls arguments one at a time from a cursor, matches them
 * against a table of options and passes option values to small readers that report success as a
 * bool. The first bad argument ends the parse with a one-line error. What is missing, and whether
 * help was asked for, is judged only once all arguments have been read.
 */
#include "driver/command_line.h"

#include <string>
#include <string_view>

#include "options/option_table.h"
#include "options/reply_text.h"
#include "options/usage_words.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "record/conversion_state.h"
#include "record/name_text.h"

namespace {

// Returns false in every case, so that a caller can write `taken = read(...) || usage(...)`: the
// error is recorded only when the reader refuses, and `taken` then ends up false.
bool usage(CommandLine& line, const std::string& what)
{
    line.form = CommandForm::usage_error;
    line.error = usage_line("nc2cl", what);
    return false;
}

// No control byte in a tool name: it is written to TOOLNO/, and a Ctrl-Z
// there ends the file for the programs that read it.
bool without_control_bytes(std::string_view text)
{
    for (char c : text) {
        // Where plain char is signed, a Cyrillic byte such as 0x8F is negative and would compare
        // below 0x20; the cast keeps such letters from being refused as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

// A tool name the dialogue could have taken: one word, in code page 866 as
// the file holds it (the conversion cuts it as the dialogue's).
bool read_tool(std::string_view text, std::string& tool, bool& not_in_cp866)
{
    // Cleared first, so that it is true only when the recoding fails. A text that is not one word
    // also returns false but leaves the flag false, and the caller picks its message by that
    // difference.
    not_in_cp866 = false;
    if (!is_one_reply_word(text)) return false;
    std::string cp866;
    switch (platform_text_in_cp866(text, NameSource::command_line, cp866)) {
    // The given bytes already serve as they are, so they are taken from `text` here; after
    // `recoded` the result is used as the call left it in `cp866`.
    case Cp866Text::as_given: cp866 = text; break;
    case Cp866Text::recoded: break;
    case Cp866Text::not_in_cp866: not_in_cp866 = true; return false;
    }
    tool = cp866;
    return true;
}

// Matches exactly and in lower case: "NGC" is refused. On refusal `gcode` keeps its earlier value.
bool read_format(std::string_view text, bool& gcode)
{
    if (text != "apt" && text != "ngc") return false;
    gcode = text == "ngc";
    return true;
}

// Reads decimal digits only, so "+4", "4 " and "-1" are refused. `jobs` is written only on
// success; its default of 0 keeps the meaning of no number given.
bool read_jobs(std::string_view text, int& jobs)
{
    // Four characters at most bound the value at 9999, so the sum below cannot overflow an int.
    // Leading zeros count towards the length: "0007" gives 7, "00007" is refused.
    if (text.empty() || text.size() > 4) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Catches "0" to "0000", since 0 stands for one job per core in CommandLine and must not come
    // from an explicit value.
    if (value < 1) return false;
    jobs = value;
    return true;
}

// The outputs go into a directory that is there: a mistyped one would
// otherwise refuse every file in turn.
bool is_directory(const std::string& name)
{
    return platform_file_kind(name.c_str(), NameSource::command_line) == FileKind::directory;
}

// The ids link the table below to the switch in parse_command_line. An option added to the table
// without a case there would be accepted and silently ignored, because `taken` starts out true.
enum NcOption {
    option_help,
    option_version,
    option_controller,
    option_tool,
    option_start,
    option_jobs,
    option_output_dir,
    option_no_sync,
    option_format
};

// Each row holds the id, the long name, the short letter (0 where there is none) and whether the
// option takes a value. The help text is written by hand and has to be kept in step.
constexpr OptionName options[] = {
    {option_help, "help", 'h', false},
    {option_version, "version", 0, false},
    {option_controller, "controller", 'c', true},
    {option_tool, "tool", 't', true},
    {option_start, "start", 's', true},
    {option_jobs, "jobs", 'j', true},
    {option_output_dir, "output-dir", 'o', true},
    {option_no_sync, "no-sync", 0, false},
    {option_format, "format", 0, true},
};

} // namespace

CommandLine parse_command_line(int argc, const char* const* argv, const OperandExpansions* expansions)
{
    CommandLine line;
    // The defaults of CommandLine already describe the dialogue, so nothing needs setting.
    if (argc <= 1) return line;
    bool help = false;
    bool version = false;
    bool controller = false;
    bool tool = false;
    bool start = false;
    ArgumentCursor cursor = argument_cursor(argc, argv, expansions);
    for (Argument arg = next_argument(cursor, options); arg.kind != ArgumentKind::end;
         arg = next_argument(cursor, options)) {
        if (arg.kind == ArgumentKind::operand) {
            line.files.emplace_back(arg.value);
            continue;
        }
        // Neither operand, option nor end: a fault in the argument itself. Returning here also
        // guards the dereference of `arg.option` below.
        if (arg.kind != ArgumentKind::option) {
            usage(line, argument_fault(arg));
            return line;
        }
        const OptionName& option = *arg.option;
        bool taken = true;
        switch (option.id) {
        case option_help: help = true; break;
        case option_version: version = true; break;
        case option_controller:
            controller = true;
            // A refused value leaves through the `taken` test after the switch, so the flag set
            // just before never reaches the checks for missing answers.
            taken = read_controller_reply(arg.value, line.controller) ||
                    usage(line, value_refused(option, controller_values, arg.value));
            break;
        case option_tool: {
            tool = true;
            bool not_in_cp866 = false;
            // The left side of || runs first, so `not_in_cp866` is settled by the time the message
            // is chosen.
            taken = read_tool(arg.value, line.tool, not_in_cp866) ||
                    usage(line,
                          value_refused(option, not_in_cp866 ? "the letters of code page 866" : "one word", arg.value));
            // Tested only when the name was taken, so that an earlier error is not overwritten.
            // The refused name is quoted through name_on_one_line, as its control bytes could
            // otherwise break the one-line error.
            if (taken && !without_control_bytes(arg.value))
                taken = usage(line,
                              value_refused(option, "a name without control characters", name_on_one_line(arg.value)));
            break;
        }
        case option_start:
            start = true;
            taken = read_start_point(arg.value, line.start_x, line.start_y, line.start_z) ||
                    usage(line, value_refused(option, start_point_values, arg.value));
            break;
        case option_jobs:
            taken = read_jobs(arg.value, line.jobs) ||
                    usage(line, value_refused(option, "a number of jobs from 1 to 9999", arg.value));
            break;
        case option_output_dir:
            // Copied before the check because is_directory needs a std::string. An empty value is
            // refused explicitly: in CommandLine an empty output_dir means beside each input, so
            // `--output-dir ""` would pass for the option not being given.
            line.output_dir = std::string(arg.value);
            taken = (!line.output_dir.empty() && is_directory(line.output_dir)) ||
                    usage(line, value_refused(option, "a directory that exists", arg.value));
            break;
        case option_no_sync: line.sync_to_disk = false; break;
        case option_format:
            taken = read_format(arg.value, line.gcode) || usage(line, value_refused(option, "apt or ngc", arg.value));
            break;
        }
        if (!taken) return line;
    }
    // Decided after the loop, so `--help --jobs 0` is still a usage error, while `--help` alone
    // needs no other answers. With both flags given, help wins over version.
    if (help) {
        line.form = CommandForm::help;
        return line;
    }
    if (version) {
        line.form = CommandForm::version;
        return line;
    }
    if (!controller) {
        // Called even when the form is changed just below: the error text stays in `line.error`
        // for a run that turns out to have no terminal. With `-o DIR P.TXT` the form becomes
        // files_to_ask_for; with `-t T1 P.TXT` it stays a usage error.
        usage(line, "--controller is needed to convert files");
        // Files without any of the answers (dropped on the program, or with
        // -o or -j alone): the operator is asked for them where there is a
        // terminal to ask at.
        if (!tool && !start && !line.files.empty()) line.form = CommandForm::files_to_ask_for;
    } else if (!tool)
        usage(line, "--tool is needed to convert files");
    else if (!start)
        usage(line, "--start is needed to convert files");
    else if (line.files.empty())
        usage(line, "no part program to convert");
    else
        line.form = CommandForm::convert_files;
    return line;
}

// The text of --help, in two parts around the tool name's limit.
constexpr std::string_view usage_before_tool_limit =
    "Usage: nc2cl\n"
    "       nc2cl FILE...\n"
    "       nc2cl --controller H33|H55 --tool NAME --start X,Y,Z [--jobs N]\n"
    "             [--output-dir DIR] [--no-sync] [--format apt|ngc] FILE...\n"
    "       nc2cl --help | --version\n"
    "\n"
    "Converts NC part programs of the H33 and H55 controllers into cutter-location\n"
    "files: PART1.TXT gives PART1_t.dat (the name up to its first dot, then _t.dat).\n"
    "Each file is written under a temporary name beside it and takes its name only\n"
    "when complete: a run that fails or is stopped (Ctrl-C, a signal, the end of\n"
    "the replies) leaves no file of its own, and an earlier file of that name as\n"
    "it was.\n"
    "\n"
    "Without arguments nc2cl asks for the file, the controller, the tool and the\n"
    "start point, and writes the file in the working directory. Given files without\n"
    "the answers (alone, as when they are dropped on nc2cl.exe, or with --jobs and\n"
    "--output-dir), it asks the controller, the tool and the start point once at\n"
    "the terminal, converts every FILE with them and waits for a key; without a\n"
    "terminal that is a usage error. With the answers given as options it converts\n"
    "every FILE with them, several at once, and asks nothing; scripts should use\n"
    "this form. Each output is named after the file's own name and written beside\n"
    "it (many/P01.TXT gives many/P01_t.dat), or in DIR:\n"
    "\n"
    "  -c, --controller H33|H55  the controller (1 or 2, as in the dialogue's menu)\n"
    "  -t, --tool NAME           the tool name, written to TOOLNO/ in code page 866\n"
    "                            (up to ";
// Continues the line of the first part directly after the number, hence the leading space.
constexpr std::string_view usage_after_tool_limit =
    " characters)\n"
    "  -s, --start X,Y,Z         the start point in millimetres, written to FROM/\n"
    "                            (a comma, blanks or both between: 1.5, 2, 3)\n"
    "  -j, --jobs N              files converted at once (default: one per core)\n"
    "  -o, --output-dir DIR      the outputs in DIR, a directory that exists\n"
    "      --format apt|ngc      apt (the default): the cutter-location file; ngc:\n"
    "                            PART1.ngc instead, RS274/NGC G-code for a modern\n"
    "                            controller, with the arcs nc2cl follows as G2/G3\n"
    "                            and positions as programmed; no file for a block\n"
    "                            the CL file would mark, or a program of another\n"
    "                            dialect; never over a .ngc that nc2cl did not write\n"
    "      --no-sync             no wait for each file to reach the disk before it\n"
    "                            takes its name: a batch of many small files takes\n"
    "                            about a third less time, but a power cut may then\n"
    "                            leave an output empty\n"
    "  -h, --help                this text\n"
    "      --version             the name and version\n"
    "\n"
    "Block messages go to standard error as NAME:LINE: message. Each part program\n"
    "is judged as it is converted, as clview's check of a program judges it: every\n"
    "construct of another dialect (G90, X1.5, g01, ...) and every kind of arc the\n"
    "converter does not follow (end off its circle, end outside the start's\n"
    "quadrant, ...) is named there too, with its first line and how many blocks\n"
    "hold it; at a terminal the dialogue tells them in Russian. Each file gets one\n"
    "line on standard output: written to disk, or why not. A run of more than one\n"
    "file ends with a line of totals on standard error (written, of those with\n"
    "messages, not written). All follow the locale's character set, in a pipe too\n"
    "(code page 866 under the C locale).\n"
    "\n"
    "Exit status: 0 every file converted with nothing reported; 3 every file\n"
    "written, but a block was reported, a program is of another dialect or holds\n"
    "an arc the converter does not follow, a file held no block, or a piped reply\n"
    "of the dialogue was one a terminal would refuse (look at the file); 1 a file\n"
    "could not be converted (the others still are), or two files would write the\n"
    "same output; 2 a command line that cannot be run.\n";

const char* usage_text()
{
    // Joined once, on the first call, and kept until the program ends, so the returned pointer
    // stays valid and the caller must not free it. Taking the number from tool_name_limit keeps
    // the help right when the limit changes.
    static const std::string text =
        std::string(usage_before_tool_limit) + std::to_string(tool_name_limit) + std::string(usage_after_tool_limit);
    return text.c_str();
}

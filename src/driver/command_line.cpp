#include "driver/command_line.h"

#include <cstring>
#include <string_view>

#include "record/console_input.h"
#include "record/conversion_state.h"

namespace {

bool usage(CommandLine& line, const std::string& what)
{
    line.form = CommandForm::usage_error;
    line.error = "nc2cl: ";
    line.error += what;
    line.error += "; see nc2cl --help";
    return false;
}

// H33 and H55 as the menu names them, or the numbers the dialogue takes.
bool read_controller(std::string_view text, int& controller)
{
    if (text == "1" || text == "H33" || text == "h33")
        controller = controller_h33;
    else if (text == "2" || text == "H55" || text == "h55")
        controller = controller_h55;
    else
        return false;
    return true;
}

// One word as the dialogue takes a reply: not empty, no white space in it.
bool one_word(std::string_view text)
{
    if (text.empty()) return false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return false;
    }
    return true;
}

// A start coordinate exactly as the dialogue reads a typed one, and nothing
// else: the whole text must be the number.
bool read_coordinate(std::string_view text, float& value)
{
    if (!one_word(text)) return false;
    ConsoleInput in{};
    console_input_attach_text(in, text);
    float read = 0;
    if (read_reply_float(in, read) != ReplyNumber::taken) return false;
    bool cut = false;
    char rest[2];
    if (read_reply_word(in, rest, sizeof rest, cut)) return false; // text after the number
    value = read;
    return true;
}

bool read_start(std::string_view text, CommandLine& line)
{
    float* coordinates[] = {&line.start_x, &line.start_y, &line.start_z};
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = i < 2 ? text.find(',') : std::string_view::npos;
        if (i < 2 && comma == std::string_view::npos) return false;
        if (!read_coordinate(text.substr(0, comma), *coordinates[i])) return false;
        text = i < 2 ? text.substr(comma + 1) : std::string_view();
    }
    return true;
}

// A tool name the dialogue could have taken: one word, cut to 39 characters.
bool read_tool(std::string_view text, std::string& tool)
{
    if (!one_word(text)) return false;
    tool = std::string(text.substr(0, tool_capacity - 1));
    return true;
}

bool read_jobs(std::string_view text, int& jobs)
{
    if (text.empty() || text.size() > 4) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1) return false;
    jobs = value;
    return true;
}

struct Option {
    const char* long_name;
    char short_name;
    bool takes_value;
};

constexpr Option options[] = {
    {"help", 'h', false}, {"version", 0, false}, {"controller", 'c', true},
    {"tool", 't', true},  {"start", 's', true},  {"jobs", 'j', true},
};

bool apply(CommandLine& line, const Option& option, std::string_view value, bool& controller, bool& tool, bool& start)
{
    std::string name = "--";
    name += option.long_name;
    std::string given = "'";
    given += value;
    given += '\'';
    switch (option.long_name[0]) {
    case 'c':
        controller = true;
        return read_controller(value, line.controller) || usage(line, name + " takes H33, H55, 1 or 2, not " + given);
    case 't': tool = true; return read_tool(value, line.tool) || usage(line, name + " takes one word, not " + given);
    case 's':
        start = true;
        return read_start(value, line) || usage(line, name + " takes X,Y,Z, three numbers, not " + given);
    case 'j':
        return read_jobs(value, line.jobs) ||
               usage(line, name + " takes a number of jobs from 1 to 9999, not " + given);
    }
    return true;
}

} // namespace

CommandLine parse_command_line(int argc, const char* const* argv)
{
    CommandLine line;
    if (argc <= 1) return line;
    bool help = false;
    bool version = false;
    bool controller = false;
    bool tool = false;
    bool start = false;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            line.files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        // --name, --name=value, --name value, -n value, -nvalue
        const Option* option = nullptr;
        std::string_view value;
        bool value_given = false;
        if (arg[1] == '-') {
            std::string_view name = arg.substr(2);
            const std::size_t equals = name.find('=');
            if (equals != std::string_view::npos) {
                value = name.substr(equals + 1);
                value_given = true;
                name = name.substr(0, equals);
            }
            for (const Option& o : options) {
                if (name == o.long_name) option = &o;
            }
        } else {
            for (const Option& o : options) {
                if (arg[1] == o.short_name) option = &o;
            }
            if (option != nullptr && arg.size() > 2) {
                if (!option->takes_value)
                    option = nullptr;
                else {
                    value = arg.substr(2);
                    value_given = true;
                }
            }
        }
        if (option == nullptr) {
            std::string what = "unknown option '";
            what += arg;
            what += '\'';
            usage(line, what);
            return line;
        }
        std::string name = "--";
        name += option->long_name;
        if (!option->takes_value) {
            if (value_given) {
                usage(line, name + " takes no value");
                return line;
            }
            if (option->long_name[0] == 'h')
                help = true;
            else
                version = true;
            continue;
        }
        if (!value_given) {
            if (i + 1 >= argc) {
                usage(line, name + " needs a value");
                return line;
            }
            value = argv[++i];
        }
        if (!apply(line, *option, value, controller, tool, start)) return line;
    }
    if (help) {
        line.form = CommandForm::help;
        return line;
    }
    if (version) {
        line.form = CommandForm::version;
        return line;
    }
    if (!controller)
        usage(line, "--controller is needed to convert files");
    else if (!tool)
        usage(line, "--tool is needed to convert files");
    else if (!start)
        usage(line, "--start is needed to convert files");
    else if (line.files.empty())
        usage(line, "no part program to convert");
    else
        line.form = CommandForm::convert_files;
    return line;
}

const char* usage_text()
{
    return "Usage: nc2cl\n"
           "       nc2cl --controller H33|H55 --tool NAME --start X,Y,Z [--jobs N] FILE...\n"
           "\n"
           "Converts NC part programs of the H33 and H55 controllers into cutter-location\n"
           "files: PART1.TXT gives PART1_t.dat (the name up to its first dot, then _t.dat),\n"
           "in the working directory.\n"
           "\n"
           "Without arguments nc2cl asks for the file, the controller, the tool and the\n"
           "start point. With the answers given as options it converts every FILE with\n"
           "them, several at once, and asks nothing:\n"
           "\n"
           "  -c, --controller H33|H55  the controller (1 or 2, as in the dialogue's menu)\n"
           "  -t, --tool NAME           the tool name written to TOOLNO/ (up to 39 characters)\n"
           "  -s, --start X,Y,Z         the start point in millimetres, written to FROM/\n"
           "  -j, --jobs N              files converted at once (default: one per core)\n"
           "  -h, --help                this text\n"
           "      --version             the name and version\n"
           "\n"
           "Block messages go to standard error as NAME:LINE: message; each file gets one\n"
           "line on standard output: written to disk, or why not.\n"
           "\n"
           "Exit status: 0 every file converted with no block message; 3 every file\n"
           "written, but a block was reported (look at the file); 1 a file could not be\n"
           "converted (the others still are), or two files would write the same output;\n"
           "2 a command line that cannot be run.\n";
}

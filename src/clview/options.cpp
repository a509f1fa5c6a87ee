#include "clview/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "record/conversion_state.h"

const char* const usage_text =
    "usage: clview [--program PART.TXT [--controller 1|2] [--start X,Y,Z]] [--svg OUT.svg] FILE\n"
    "       clview --help\n";

const char* const help_text =
    "clview: shows and checks a cutter-location file written by nc2cl.\n"
    "\n"
    "usage: clview [--program PART.TXT [--controller 1|2] [--start X,Y,Z]] [--svg OUT.svg] FILE\n"
    "\n"
    "FILE is read statement by statement: the header \"3 3##\", TOOLNO/, FROM/x,y,z, then\n"
    "FEDRAT/, GOTO/ and SURFACE/ statements, and FINI last, with the numbers exactly as\n"
    "nc2cl writes them (2 decimals for coordinates, 1 for feeds, 4 for the radius of a\n"
    "clockwise circle and 2 for a counter-clockwise one). Lines end in CR LF or LF; FINI\n"
    "may end the file without a line end. The first line that is anything else stops\n"
    "clview with its file name and line number.\n"
    "\n"
    "Without options clview prints a summary: the statements by kind, the tool, the\n"
    "start point, the feed rates used, the length of the path, its extent in X, Y and Z,\n"
    "and the number of arcs.\n"
    "\n"
    "  --program PART.TXT  also converts the part program once more, the way nc2cl does,\n"
    "                      and compares the result with FILE statement by statement: it\n"
    "                      says whether FILE is exactly what nc2cl writes for it, or shows\n"
    "                      the first line that differs. Then every arc block is checked\n"
    "                      against the circle the converter infers for it, and reported\n"
    "                      with its line in PART.TXT (and its column, for the rest of a\n"
    "                      line longer than 98 characters) when\n"
    "                        - its end point lies 0.02 mm or more off that circle,\n"
    "                        - its end point lies outside the quadrant of its start, so\n"
    "                          that the chain stops short and one straight chord stands\n"
    "                          in for the rest (reported when that chord strays 0.02 mm\n"
    "                          or more from the arc),\n"
    "                        - it has no I and J,\n"
    "                      and the blocks the converter refuses are reported too: full\n"
    "                      circles and arcs in the XZ or YZ plane (G18, G19). Last, every\n"
    "                      block is checked for words the converter reads otherwise than\n"
    "                      meant: an X, Y, Z, I, J, F or G in a comment that the converter\n"
    "                      takes, a letter given twice (the first is taken), a letter with\n"
    "                      no value right after it (X 100), lower-case words, G90\n"
    "                      (absolute), G20 and G70 (inch), R in an arc block, G0 and G00\n"
    "                      in arc mode (the arc mode stays), and the rest of a line longer\n"
    "                      than 98 characters, read as a block of its own.\n"
    "  --controller 1|2    the controller of the conversion: 1 H33 (feed codes decoded),\n"
    "                      2 H55 (feeds as they stand). Without it clview tries both and\n"
    "                      takes the one that gives FILE.\n"
    "  --start X,Y,Z       the start point typed at the conversion, when it had more\n"
    "                      decimals than FROM shows; without it the FROM point is taken.\n"
    "  --svg OUT.svg       writes a picture of the path in the XY plane: the start point,\n"
    "                      the moves, the arc chains over their circles, the blocks that\n"
    "                      --program reports in red, on a millimetre grid with Y up. A\n"
    "                      long path is kept at the picture's resolution: points within a\n"
    "                      quarter pixel of the drawn line are left out.\n"
    "  --help              this text.\n"
    "\n"
    "Exit status: 0 when nothing is reported, 1 when something is (a reported block, or a\n"
    "file that is not what nc2cl writes for the program), 2 on an error (a file that\n"
    "cannot be read, a malformed line, bad options).\n";

namespace {

// --name VALUE or --name=VALUE; `at` moves past what was taken.
bool take_value(int argc, char** argv, int& at, std::string_view name, std::string& value, bool& taken,
                std::string& error)
{
    const std::string_view argument = argv[at];
    taken = false;
    if (argument == name) {
        if (at + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return false;
        }
        value = argv[++at];
        taken = true;
    } else if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
               argument[name.size()] == '=') {
        value = std::string(argument.substr(name.size() + 1));
        taken = true;
    }
    if (taken && value.empty()) {
        error = std::string(name) + " needs a value";
        return false;
    }
    return true;
}

bool parse_start(const std::string& text, Options& options, std::string& error)
{
    float* coordinates[] = {&options.start_x, &options.start_y, &options.start_z};
    const char* at = text.c_str();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        errno = 0;
        const float value = std::strtof(at, &end);
        const char expected = i < 2 ? ',' : '\0';
        if (end == at || *end != expected || errno == ERANGE || !std::isfinite(value)) {
            error = "--start takes three numbers X,Y,Z, not \"" + text + "\"";
            return false;
        }
        *coordinates[i] = value;
        at = end + 1;
    }
    options.start_given = true;
    return true;
}

} // namespace

bool parse_options(int argc, char** argv, Options& options, std::string& error)
{
    options = Options{};
    bool files_only = false;
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        if (!files_only && argument.size() > 1 && argument[0] == '-') {
            if (argument == "--") {
                files_only = true;
                continue;
            }
            if (argument == "--help" || argument == "-h") {
                options.help = true;
                continue;
            }
            std::string value;
            bool taken = false;
            if (!take_value(argc, argv, at, "--program", options.program, taken, error)) return false;
            if (taken) continue;
            if (!take_value(argc, argv, at, "--svg", options.svg, taken, error)) return false;
            if (taken) continue;
            if (!take_value(argc, argv, at, "--controller", value, taken, error)) return false;
            if (taken) {
                if (value != "1" && value != "2") {
                    error = "--controller takes 1 (H33) or 2 (H55), not \"" + value + "\"";
                    return false;
                }
                options.controller = value == "1" ? controller_h33 : controller_h55;
                continue;
            }
            if (!take_value(argc, argv, at, "--start", value, taken, error)) return false;
            if (taken) {
                if (!parse_start(value, options, error)) return false;
                continue;
            }
            error = "unknown option " + std::string(argument);
            return false;
        }
        if (!options.file.empty()) {
            error = "one file at a time: " + options.file + " and " + std::string(argument);
            return false;
        }
        options.file = argument;
    }
    if (options.help) return true;
    if (options.file.empty()) {
        error = "no cutter-location file named";
        return false;
    }
    if (options.program.empty() && (options.controller != 0 || options.start_given)) {
        error = "--controller and --start belong to --program";
        return false;
    }
    return true;
}

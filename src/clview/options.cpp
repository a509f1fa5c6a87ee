#include "clview/options.h"

#include <string_view>

#include "options/option_table.h"
#include "options/reply_text.h"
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
    "start point, the feed rates used, the length of the path, the time its moves take at\n"
    "the FEDRAT feeds read as mm/min (moves before any FEDRAT, or at a feed of 0 or\n"
    "less, measured apart), its extent in X, Y and Z, and the number of arcs.\n"
    "\n"
    "  --program PART.TXT  first judges the dialect of the part program: whether it is\n"
    "                      written for nc2cl (H33/H55: incremental X, Y, Z, I, J in\n"
    "                      hundredths, F, G1 to G4, G17 to G19) or for another controller,\n"
    "                      and then names each kind of construct that shows it, with its\n"
    "                      first line, how many blocks hold it and what nc2cl makes of it:\n"
    "                      O-words, absolute coordinates (G90, or a move without F whose\n"
    "                      every X, Y, Z is 0 in a program without G91), axis words of\n"
    "                      G10, G28, G30, G52, G53, G92, values with a decimal point, inch,\n"
    "                      parameters and expressions, probing (G38), axes A, B, C, U, V, W,\n"
    "                      cutter compensation (G41, G42), feed modes (G93, G95), canned\n"
    "                      cycles (G73 to G89, G70 to G72 with P or Q), G7, block delete\n"
    "                      (/), polar words (@, ^, G16), splines (G5), helix turns (P in\n"
    "                      an arc block), ';' comments whose words nc2cl reads, lower-case\n"
    "                      words. Then it converts the part program once more, the way\n"
    "                      nc2cl does, and compares the result with FILE statement by\n"
    "                      statement: it says whether FILE is exactly what nc2cl writes\n"
    "                      for it, or shows the first line that differs. Then every arc\n"
    "                      block is checked against the circle the converter infers for\n"
    "                      it, and reported with its line in PART.TXT (and its column,\n"
    "                      for the rest of a line longer than 98 characters) when\n"
    "                        - its end point lies 0.02 mm or more off that circle,\n"
    "                        - its end point lies outside the quadrant of its start, so\n"
    "                          that the chain stops short and one straight chord stands\n"
    "                          in for the rest (reported when that chord strays 0.02 mm\n"
    "                          or more from the arc),\n"
    "                        - it has no I and J,\n"
    "                      and the blocks the converter refuses are reported too: full\n"
    "                      circles and arcs in the XZ or YZ plane (G18, G19). Last, every\n"
    "                      block is checked for words the converter reads otherwise than\n"
    "                      meant: an X, Y, Z, I, J, F or G in a comment (in parentheses or\n"
    "                      after ';') that the converter takes, a letter given twice (the\n"
    "                      first is taken), a letter with no value right after it (X 100;\n"
    "                      not the letters of keywords such as GT, ENDIF), lower-case words\n"
    "                      (not names of parameters such as #<y3>), G90 (absolute), G20 and\n"
    "                      G70 (inch; not a G70 with P or Q, a lathe cycle), R in an arc\n"
    "                      block (not in a canned cycle), G0 and G00 in arc mode (the arc\n"
    "                      mode stays), and the rest of a line longer than 98 characters\n"
    "                      when it holds a word the converter reads as a block of its own.\n"
    "  --controller 1|2    the controller of the conversion: 1 H33 (feed codes decoded),\n"
    "                      2 H55 (feeds as they stand). Without it clview tries both and\n"
    "                      takes the one that gives FILE.\n"
    "  --start X,Y,Z       the start point typed at the conversion, when it had more\n"
    "                      decimals than FROM shows; without it the FROM point is taken.\n"
    "  --svg OUT.svg       writes a picture of the path in the XY plane: the start point,\n"
    "                      the moves, the arc chains over their circles, the blocks that\n"
    "                      --program reports (arcs, and blocks whose words are read\n"
    "                      otherwise) in red with their lines, on a millimetre grid with\n"
    "                      Y up. A long path is kept at the picture's resolution: points\n"
    "                      within a quarter pixel of the drawn line are left out.\n"
    "  --help              this text.\n"
    "\n"
    "Exit status: 0 when nothing is reported, 1 when something is (a reported block, a\n"
    "program of another dialect, or a file that is not what nc2cl writes for the program),\n"
    "2 on an error (a file that cannot be read, a malformed line, bad options).\n";

namespace {

enum ClviewOption { option_help, option_program, option_svg, option_controller, option_start };

constexpr OptionName options_table[] = {
    {option_help, "help", 'h', false},          {option_program, "program", 0, true}, {option_svg, "svg", 0, true},
    {option_controller, "controller", 0, true}, {option_start, "start", 0, true},
};

} // namespace

bool parse_options(int argc, char** argv, Options& options, std::string& error)
{
    options = Options{};
    ArgumentCursor cursor = argument_cursor(argc, argv);
    for (Argument arg = next_argument(cursor, options_table); arg.kind != ArgumentKind::end;
         arg = next_argument(cursor, options_table)) {
        if (arg.kind == ArgumentKind::operand) {
            if (!options.file.empty()) {
                error = "one file at a time: " + options.file + " and " + std::string(arg.value);
                return false;
            }
            options.file = arg.value;
            continue;
        }
        // --help=... is no --help
        if (arg.kind == ArgumentKind::unknown_option || arg.kind == ArgumentKind::unwanted_value) {
            error = "unknown option " + std::string(arg.text);
            return false;
        }
        const std::string name = std::string("--") + arg.option->long_name;
        if (arg.kind == ArgumentKind::missing_value || (arg.option->takes_value && arg.value.empty())) {
            error = name + " needs a value";
            return false;
        }
        const std::string value(arg.value);
        switch (arg.option->id) {
        case option_help: options.help = true; break;
        case option_program: options.program = value; break;
        case option_svg: options.svg = value; break;
        case option_controller:
            if (value != "1" && value != "2") {
                error = "--controller takes 1 (H33) or 2 (H55), not \"" + value + "\"";
                return false;
            }
            options.controller = value == "1" ? controller_h33 : controller_h55;
            break;
        case option_start:
            // as nc2cl -s and the dialogue read a start point
            if (!read_start_point(value, options.start_x, options.start_y, options.start_z)) {
                error = "--start takes three numbers X,Y,Z, not \"" + value + "\"";
                return false;
            }
            options.start_given = true;
            break;
        }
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

/*
 * Turns clview's command line into an Options and holds the text that --help prints. The parser
 * takes one argument at a time from a cursor over the option table, and the id in the table's row
 * picks the case that stores the value. Rules that tie one option to another are checked after the
 * loop, since options may stand in any order. The first fault ends the parsing with a message for
 * the caller to print. Whether the named files exist, or may be replaced, is left to the caller.
 */
#include "clview/options.h"

#include <string_view>

#include "options/option_table.h"
#include "options/reply_text.h"
#include "options/usage_words.h"

const char* const help_text =
    "clview: shows and checks a cutter-location file written by nc2cl.\n"
    "\n"
    "Usage: clview [--program PART.TXT [--controller H33|H55] [--start X,Y,Z]]\n"
    "              [--svg OUT.svg] [--html OUT.html] FILE\n"
    "       clview --help | --version\n"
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
    "                      O-words, subprogram calls (M98, M99, G65), absolute coordinates\n"
    "                      (G90, or in a program without G91 a move to 0 in two or three of\n"
    "                      X, Y, Z before any other move or with an F; not G01 X0), axis\n"
    "                      words of G10, G28, G30, G52, G53, G92, homing (G28, G30 without\n"
    "                      axis words), values with a decimal point, inch (G20, G70),\n"
    "                      millimetres (G21, G71), lathe turning (G96, G97, G99),\n"
    "                      parameters and expressions, probing (G38), axes A, B, C, U, V, W\n"
    "                      (not the letters of an M code), tool changes (a T of a second\n"
    "                      tool), cutter compensation (G41, G42), feed modes (G93, G95),\n"
    "                      canned cycles (G73 to G89, G70 to G72 with P, Q, U, W, R or D),\n"
    "                      G7, block delete (/), polar words (@, ^, G16), splines (G5),\n"
    "                      helix turns (P in an arc block, not that of an M code or G10),\n"
    "                      extrusion (E), ';' comments whose words nc2cl reads, lower-case\n"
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
    "                        - its end point lies on more than one of the circles\n"
    "                          that I and J allow, each listed with its centre and\n"
    "                          sweep (even where the converter follows one of them),\n"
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
    "  -c, --controller H33|H55\n"
    "                      the controller (1 or 2, as in the dialogue's menu) of the\n"
    "                      conversion: H33 decodes feed codes, H55 writes feeds as they\n"
    "                      stand. Without it clview tries both and takes the one that\n"
    "                      gives FILE.\n"
    "  -s, --start X,Y,Z   the start point in millimetres typed at the conversion, read\n"
    "                      as nc2cl --start reads it, when it had more decimals than\n"
    "                      FROM/ shows; without it the FROM/ point is taken.\n"
    "  --svg OUT.svg       writes a picture of the path in the XY plane: the start point,\n"
    "                      the moves, the arc chains over their circles, the blocks that\n"
    "                      --program reports (arcs, and blocks whose words are read\n"
    "                      otherwise) in red with their lines, on a millimetre grid with\n"
    "                      Y up. A long path is kept at the picture's resolution: points\n"
    "                      within a quarter pixel of the drawn line are left out.\n"
    "                      An existing OUT.svg is replaced only when it is a picture\n"
    "                      clview wrote: any other file is refused (status 1) and\n"
    "                      left as it is.\n"
    "  --html OUT.html     writes a backplot page to open in a web browser: one file that\n"
    "                      holds everything it shows and loads nothing. The path in the XY\n"
    "                      plane and from the side (XZ), its depth in colour, to zoom with\n"
    "                      the wheel, pan with the mouse and fit with F; the summary, and\n"
    "                      with --program the report, each block a link to its moves, and\n"
    "                      the part program's text beside the path. A long path is kept in\n"
    "                      levels of detail, each within a pixel of the path up to a zoom\n"
    "                      of 64.\n"
    "                      An existing OUT.html is replaced only when it is a page\n"
    "                      clview wrote.\n"
    "  -h, --help          this text\n"
    "      --version       the name and version\n"
    "\n"
    "Exit status: 0 nothing reported; 3 something reported (a block, a program of\n"
    "another dialect or without a single block, or a file that is not what nc2cl\n"
    "writes for the program): look before using the file; 1 a file could not be read\n"
    "or written (also a malformed line, or OUT.svg that is not a picture of\n"
    "clview's); 2 a command line that cannot be run.\n";

namespace {

// The ids link a row of the table to a case in parse_options; their order and values carry no
// meaning. A new option needs an id, a row and a case.
enum ClviewOption {
    option_help,
    option_version,
    option_program,
    option_svg,
    option_html,
    option_controller,
    option_start
};

// Each row gives the id, the long name, the short letter (0 where there is none) and whether a
// value follows. That last flag also decides whether an empty value is refused in parse_options.
constexpr OptionName options_table[] = {
    {option_help, "help", 'h', false},    {option_version, "version", 0, false},
    {option_program, "program", 0, true}, {option_svg, "svg", 0, true},
    {option_html, "html", 0, true},       {option_controller, "controller", 'c', true},
    {option_start, "start", 's', true},
};

} // namespace

// Returns true with the options filled in, or false with `error` set. After false the options hold
// whatever was read before the fault, so they are not to be run. An option given twice keeps its
// last value, while a second file is an error.
bool parse_options(int argc, const char* const* argv, const OperandExpansions* expansions, Options& options,
                   std::string& error)
{
    // The caller's object is cleared first, so nothing from an earlier use stays. The controller
    // then gets the value that means none was named, which the check after the loop relies on to
    // tell whether --controller was given.
    options = Options{};
    options.controller = controller_inferred;
    ArgumentCursor cursor = argument_cursor(argc, argv, expansions);
    // The loop runs to the end of the arguments even after --help, so a fault further along, such
    // as an unknown option, is still reported in place of the help.
    for (Argument arg = next_argument(cursor, options_table); arg.kind != ArgumentKind::end;
         arg = next_argument(cursor, options_table)) {
        if (arg.kind == ArgumentKind::operand) {
            // Since an empty name counts as no file yet, an empty operand is passed over when
            // another follows, and alone it ends in the message about no file below.
            if (!options.file.empty()) {
                error = "one file at a time: " + options.file + " and " + std::string(arg.value);
                return false;
            }
            // The caller names this file if memory runs out, so it is stored in the caller's
            // object at once, not gathered in a local and handed over at the end.
            options.file = arg.value;
            continue;
        }
        // An empty name (--svg=) names no file.
        if (arg.kind == ArgumentKind::option && arg.option->takes_value && arg.value.empty())
            arg.kind = ArgumentKind::missing_value;
        // Has to come after the change of kind above: an option with an empty value then ends here
        // as one whose value is missing. Otherwise --svg= would leave the name empty, which the
        // rest of the program takes for no picture wanted, and the run would go on without a word
        // about it.
        if (arg.kind != ArgumentKind::option) {
            error = argument_fault(arg);
            return false;
        }
        const OptionName& option = *arg.option;
        const std::string value(arg.value);
        // There is no default case: an id in the table without a case here would be accepted and
        // do nothing.
        switch (option.id) {
        case option_help: options.help = true; break;
        case option_version: options.version = true; break;
        case option_program: options.program = value; break;
        case option_svg: options.svg = value; break;
        case option_html: options.html = value; break;
        case option_controller:
            // The reply is read straight into the options; a value it cannot read ends the parsing
            // with a message naming the option, the values it takes and the one given.
            if (!read_controller_reply(value, options.controller)) {
                error = value_refused(option, controller_values, value);
                return false;
            }
            break;
        case option_start:
            // One value fills all three coordinates, so the point is accepted or refused as a
            // whole.
            if (!read_start_point(value, options.start_x, options.start_y, options.start_z)) {
                error = value_refused(option, start_point_values, value);
                return false;
            }
            // A flag is needed because 0,0,0 is a start point like another and cannot stand for
            // none given. Without the flag the check takes its start from the file's FROM
            // statement. It is set only once the value has been read.
            options.start_given = true;
            break;
        }
    }
    // Help and version need no file, so they leave before the rules below: clview --help alone is
    // a complete command line.
    if (options.help || options.version) return true;
    if (options.file.empty()) {
        error = "no cutter-location file named";
        return false;
    }
    // Two names left empty are equal as well, so the first test keeps a run with neither output
    // from being refused. With both given, the picture and the page are written one after the
    // other, and under one name the second would meet the first. The names are compared as typed.
    if (!options.svg.empty() && options.svg == options.html) {
        error = "--svg and --html name the same file: " + options.svg;
        return false;
    }
    // Both values serve only the conversion that a file is checked against, and without a program
    // there is none. So --start 1,2,3 with just a file is refused rather than ignored, which could
    // pass for a check that was made.
    if (options.program.empty() && (options.controller != controller_inferred || options.start_given)) {
        error = "--controller and --start belong to --program";
        return false;
    }
    return true;
}

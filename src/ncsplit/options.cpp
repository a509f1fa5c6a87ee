/*
 * Turns the command line into a SplitOptions and holds the text that --help prints. The parser
 * draws arguments from a cursor that reads them against options_table, sets a flag for an option
 * and puts file names aside. How many names are needed depends on --report-only, so they are
 * counted and given their roles only once the whole line has been walked. No file is touched here;
 * whether the names can be used is for the caller to settle.
 */
#include "ncsplit/options.h"

#include <string_view>
#include <vector>

#include "options/option_table.h"
#include "options/usage_words.h"

// The header's extern declaration gives this constant external linkage; without that include it
// would be private to this file and run_ncsplit could not link to it. The figures repeat limits
// kept elsewhere and must change with them: 0.02 mm is circle_fit_hundredths (2 hundredths), and
// 167772.16 mm is the 16777216 hundredths of position_far_out.
const char* const split_help_text =
    "ncsplit: splits the arcs of a part program that nc2cl cannot follow.\n"
    "\n"
    "Usage: ncsplit [-f] PART.TXT FIXED.TXT\n"
    "       ncsplit --report-only PART.TXT\n"
    "       ncsplit --help | --version\n"
    "\n"
    "nc2cl follows an arc (G02, G03 in the XY plane) only within one quadrant of its\n"
    "circle. ncsplit reads PART.TXT block by block as nc2cl reads it and writes\n"
    "FIXED.TXT, in which every arc block that crosses an axis of its circle is\n"
    "replaced by one block per quadrant:\n"
    "  - the circle is the one of the four centres that I and J allow (their signs\n"
    "    ignored) on which the end point lies, within 0.02 mm;\n"
    "  - each new block ends on an axis of that circle (the coordinate along the axis\n"
    "    exactly the centre's, the other on the 0.01 mm grid), the last at the block's\n"
    "    own end point; the X and Y increments add up exactly to the block's, and a Z\n"
    "    increment is shared out by the sweep of each block;\n"
    "  - I and J of each new block lead from its own start to the centre;\n"
    "  - the first new block keeps every other word of the block (N, F, G, M, ...) in\n"
    "    its order; the following ones hold only X, Y, Z, I and J;\n"
    "  - every new block is checked with nc2cl's own arc inference before it is\n"
    "    written: nc2cl must find the circle and follow the whole sweep.\n"
    "Every other line is copied byte for byte, its line end included; the new lines\n"
    "take the line end of the line they replace.\n"
    "\n"
    "A block that cannot be repaired is left as it is: an end point on none of the\n"
    "possible circles, more than one circle that fits (reported with the circles,\n"
    "even when nc2cl follows one of them: ncsplit never guesses), a full circle,\n"
    "values that are not whole hundredths or over 2^24 hundredths (167772.16 mm),\n"
    "every arc once the tool has been that far from the start (positions no longer\n"
    "add up to the hundredth), a letter of X, Y, Z, I, J standing twice, an X, Y, Z,\n"
    "I or J that nc2cl reads from a comment (ncsplit never edits a comment), an arc\n"
    "in the XZ or YZ plane, the rest of a line longer than 98 bytes.\n"
    "\n"
    "A program that is not in nc2cl's dialect (G20, G21, G90, O-words, M98, values\n"
    "with a decimal point, tool changes, ...: the kinds clview names in a program)\n"
    "is not repaired at all: no FIXED.TXT is written, and the report is the verdict,\n"
    "each kind of construct with its first line:\n"
    "  PART.TXT: not in the dialect nc2cl reads (H33/H55), nothing rewritten: ...\n"
    "  PART.TXT:1: inch (G20): the converter reads every value in hundredths of a ...\n"
    "\n"
    "Every split and every block left unchanged is reported on standard error:\n"
    "  PART.TXT:12: split into 3 arcs at 90 and 180 degrees\n"
    "  PART.TXT:15: left unchanged: full circle, centre ambiguous\n"
    "\n"
    "  -f, --force        replaces an existing FIXED.TXT; without it ncsplit asks at a\n"
    "                     terminal (FIXED.TXT exists: replace it? [y/N]) and refuses\n"
    "                     elsewhere, leaving the file as it is\n"
    "      --report-only  only reports; FIXED.TXT is neither needed nor written\n"
    "  -h, --help         this text\n"
    "      --version      the name and version\n"
    "\n"
    "FIXED.TXT is written under a temporary name beside it and renamed at the end,\n"
    "with the mode and owner of the file it replaces; it may not be PART.TXT itself.\n"
    "An existing FIXED.TXT is replaced only with -f or a yes at the terminal.\n"
    "\n"
    "Exit status: 0 nc2cl can follow every arc after the repair; 3 a block was left\n"
    "unchanged and reported, the program is of another dialect, or it holds not a\n"
    "single block: look at it before converting; 1 a file could not be read or\n"
    "written (PART.TXT cannot be read, FIXED.TXT is PART.TXT, FIXED.TXT exists and is\n"
    "not to be replaced, a write failure: then an earlier FIXED.TXT stays as it was);\n"
    "2 a command line that cannot be run.\n";

namespace {

enum SplitOption { option_help, option_version, option_report_only, option_force };

// A row ties an id to its long name and its short letter, 0 where there is none, as for --version.
// The id picks the branch in parse_split_options, so a new row needs a branch there too.
constexpr OptionName options_table[] = {
    {option_help, "help", 'h', false},
    {option_version, "version", 0, false},
    {option_report_only, "report-only", 0, false},
    {option_force, "force", 'f', false},
};

} // namespace

bool parse_split_options(int argc, const char* const* argv, const OperandExpansions* expansions, SplitOptions& options,
                         std::string& error)
{
    // Clears flags and names left from before; main hands in an object whose flags have no value
    // yet, so this must come before the first return.
    options = SplitOptions{};
    std::vector<std::string> names;
    ArgumentCursor cursor = argument_cursor(argc, argv, expansions);
    for (Argument arg = next_argument(cursor, options_table); arg.kind != ArgumentKind::end;
         arg = next_argument(cursor, options_table)) {
        if (arg.kind == ArgumentKind::operand) {
            names.emplace_back(arg.value);
        } else if (arg.kind != ArgumentKind::option) {
            error = argument_fault(arg);
            // Flags set by earlier arguments stay set here, so after false only `error` is of use
            // to the caller.
            return false;
        } else if (arg.option->id == option_help) {
            options.help = true;
        } else if (arg.option->id == option_version) {
            options.version = true;
        } else if (arg.option->id == option_force) {
            options.force = true;
        } else {
            // The last branch takes whatever id was not tested above, which today is
            // option_report_only alone. An id added without its own test would silently act as
            // --report-only.
            options.report_only = true;
        }
    }
    // Help and version need no files, so the names are neither counted nor stored: --help with
    // three names still succeeds. A faulty argument has already returned false in the loop, even
    // after --help.
    if (options.help || options.version) return true;
    // The least number of names; the most is 2 either way. With --report-only, one or two names
    // pass; without it, one name is too few and three are too many.
    const std::size_t wanted = options.report_only ? 1 : 2;
    if (names.size() < wanted || names.size() > 2) {
        error = names.size() < wanted ? "too few file names" : "too many file names";
        return false;
    }
    options.program = names[0];
    // With a single name `fixed` stays empty, which run_ncsplit takes as the sign that there is no
    // target to compare, ask about or write.
    if (names.size() == 2) options.fixed = names[1];
    return true;
}

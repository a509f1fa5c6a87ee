/*
 * Judges each block of a part program for signs that it is written for a dialect other than the
 * converter's, and gathers them into a verdict on the whole program. block_dialect runs a row of
 * checks over one already read block, each filing what it finds through add, with one example and
 * one effect per kind. dialect_take folds those results into the running DialectVerdict, so blocks
 * have to arrive in program order. The reporting functions then read the verdict by kind. Absolute
 * coordinates may also be inferred from moves to zero, which can be settled only after the last
 * block.
 */
#include "inspect/dialect.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "blocks/word_values.h"
#include "record/conversion_state.h"
#include "record/source_location.h"

namespace {

// Caps the line numbers a tally stores for its report; its count of blocks goes on past this.
constexpr std::size_t listed_lines = 5;

// The words that open a finding. A new ForeignKind needs its case here, or its finding starts with
// an empty name.
const char* kind_name(ForeignKind kind)
{
    switch (kind) {
    case ForeignKind::o_word: return "O-word flow";
    case ForeignKind::subprogram: return "subprogram call";
    case ForeignKind::absolute: return "absolute coordinates";
    case ForeignKind::non_motion_axes: return "axis words of a code that is no move";
    case ForeignKind::homing: return "homing";
    case ForeignKind::decimal_point: return "value with a decimal point";
    case ForeignKind::inch: return "inch";
    case ForeignKind::millimetres: return "millimetres";
    case ForeignKind::lathe: return "lathe turning";
    case ForeignKind::parameters: return "parameters and expressions";
    case ForeignKind::probing: return "probing";
    case ForeignKind::extra_axes: return "rotary or extra axis";
    case ForeignKind::tool_change: return "tool change";
    case ForeignKind::cutter_compensation: return "cutter compensation";
    case ForeignKind::feed_mode: return "feed mode";
    case ForeignKind::canned_cycle: return "canned cycle";
    case ForeignKind::diameter_mode: return "lathe diameter mode";
    case ForeignKind::block_delete: return "block delete";
    case ForeignKind::polar: return "polar coordinates";
    case ForeignKind::spline: return "spline";
    case ForeignKind::helix_turns: return "helix turns";
    case ForeignKind::extrusion: return "extrusion";
    case ForeignKind::semicolon_comment: return "; comment";
    case ForeignKind::lower_case: return "lower-case address words";
    }
    return "";
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of a word counts its value without the letter, hence the 1 added: X25 has length 2
// and gives three bytes.
std::string word_text(const LineReading& r, const LetterWord& w)
{
    return std::string(r.text.substr(w.at, 1 + w.length));
}

// The run of non-blank bytes around `at`, shortened to what a report line holds.
std::string token_at(const LineReading& r, std::size_t at)
{
    // Widens both ways from a byte inside the token and stops at blanks and comments: from the '['
    // of "X[#1 + 2]" it returns "X[#1". The cut to 30 bytes counts from the start of the token,
    // not from `at`.
    std::size_t begin = at;
    while (begin > 0 && !is_blank(r.text[begin - 1]) && !r.in_comment[begin - 1]) --begin;
    std::size_t end = at;
    while (end < r.text.size() && !is_blank(r.text[end]) && !r.in_comment[end]) ++end;
    return std::string(r.text.substr(begin, std::min<std::size_t>(end - begin, 30)));
}

std::string two_decimals(double value)
{
    // Without this, a small negative value such as -0.003 would print as "-0.00".
    if (std::fabs(value) < 0.005) value = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Keeps the first construct of a kind and drops later ones, so a block adds at most one to the
// count of that kind however many words show it. Where two checks share a kind, the one that runs
// first supplies the example.
void add(BlockDialect& d, ForeignKind kind, std::string example, std::string effect)
{
    for (const ForeignConstruct& c : d.constructs) {
        if (c.kind == kind) return;
    }
    d.constructs.push_back({kind, std::move(example), std::move(effect)});
}

// Returns the size of the text when only blanks are left, so callers test the result against the
// size before they read a byte there.
std::size_t first_non_blank(const LineReading& r, std::size_t from)
{
    while (from < r.text.size() && is_blank(r.text[from])) ++from;
    return from;
}

// Folds only the capitals of `text`, so `lower` has to be given in lower case. The comparison is
// by byte and does not depend on the locale.
bool lower_equal(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size()) return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k] >= 'A' && text[k] <= 'Z' ? static_cast<char>(text[k] - 'A' + 'a') : text[k];
        if (c != lower[k]) return false;
    }
    return true;
}

// o100 sub, O<probe> call, o110 if [...]: the flow words of another dialect.
void check_o_word(const LineReading& r, BlockDialect& d)
{
    // The flow word is looked for only in a block that begins at the first column of its line.
    if (r.column != 1) return;
    std::size_t p = first_non_blank(r, 0);
    // Steps over a leading '/' and then a block number, so that "/N10 o100 sub" is examined from
    // its o.
    if (p < r.text.size() && r.text[p] == '/') p = first_non_blank(r, p + 1);
    if (p < r.text.size() && r.text[p] == 'N') {
        ++p;
        while (p < r.text.size() && r.text[p] >= '0' && r.text[p] <= '9') ++p;
        p = first_non_blank(r, p);
    }
    // Both the letter and the byte after it are read below, so two bytes have to be left.
    if (p + 1 >= r.text.size() || r.in_comment[p]) return;
    const char o = r.text[p];
    const char next = r.text[p + 1];
    if ((o != 'o' && o != 'O') || !((next >= '0' && next <= '9') || next == '<')) return;
    // The token ends at a blank or at a '(' outside a name, so "o100(start)" gives "o100".
    std::size_t end = p + 1;
    while (end < r.text.size() && !is_blank(r.text[end]) && (r.in_name[end] || r.text[end] != '(')) ++end;
    const std::string token(r.text.substr(p, end - p));
    const std::size_t k = first_non_blank(r, end);
    // Takes the run of letters after the token: "o110 if [#1]" gives the keyword "if". With no
    // letters there the keyword is empty and matches no flow word.
    std::size_t k_end = k;
    while (k_end < r.text.size() &&
           ((r.text[k_end] >= 'a' && r.text[k_end] <= 'z') || (r.text[k_end] >= 'A' && r.text[k_end] <= 'Z'))) {
        ++k_end;
    }
    const std::string_view keyword = r.text.substr(k, k_end - k);
    bool flow = false;
    for (std::string_view word : {"sub", "endsub", "call", "return", "if", "elseif", "else", "endif", "while",
                                  "endwhile", "do", "repeat", "endrepeat", "break", "continue"}) {
        flow = flow || lower_equal(keyword, word);
    }
    // A capital O with digits and no flow word after it is a program number.
    if (!flow && o == 'O' && next != '<') return;
    // Reached with a flow word, with a small o or with a '<' name. In the last two cases the
    // keyword may be missing or unknown, and the example is then the token alone.
    std::string example = token;
    if (flow) {
        example += ' ';
        example += keyword;
    }
    add(d, ForeignKind::o_word, example, "the converter reads the lines once in text order");
}

// The X, Y, Z words the converter takes and moves by, outside comments.
LetterWords axis_words(const LineReading& r)
{
    // The words come in the order X, Y, Z, whatever their order in the block, and a letter without
    // a value is left out. The examples built from them follow the same order.
    LetterWords words;
    for (char letter : {'X', 'Y', 'Z'}) {
        LetterWord w{};
        if (taken_word(r, letter, w) && w.length != 0 && !w.in_comment) words.push_back(w);
    }
    return words;
}

// A value text of digits that reads 0; "Z-" before an expression is no zero.
bool word_is_zero(const LineReading& r, const LetterWord& w)
{
    const std::string value(r.text.substr(w.at + 1, w.length));
    if (!holds_digit(value)) return false;
    float v = 0;
    convert_float_word(value.c_str(), v);
    return v == 0;
}

// Goes through the G codes once, filing what each shows and noting in four flags what kind of
// block it is. The flags then decide whether a P can mean turns and whether the axis words count
// as a move, so both questions have to wait until all codes have been seen.
void check_codes(const LineReading& r, int motion_mode, BlockDialect& d)
{
    const CodeWords codes = block_codes(r);
    const bool arc_mode = motion_mode == motion_clockwise || motion_mode == motion_counter_clockwise;
    bool dwell = false, no_move = false, cycle = false, calls = false;
    for (const CodeWord& c : codes) {
        const std::string text = word_text(r, c.word);
        const bool whole = text.find('.') == std::string::npos;
        switch (c.code) {
        case 90: add(d, ForeignKind::absolute, text, "the converter reads every X, Y and Z as an increment"); break;
        case 91:
            // A code with a fraction, such as G91.1, is not taken as the choice of incremental
            // coordinates.
            if (text.find('.') == std::string::npos) d.selects_incremental = true;
            break;
        case 4: dwell = true; break;
        case 10:
        case 28:
        case 30:
        case 52:
        case 53:
        case 92: {
            // Set before the axis words are looked at, so that a block such as "G92 X0 Y0" is
            // never judged as a move to zero further down, with or without axes.
            no_move = true;
            const LetterWords axes = axis_words(r);
            if (axes.empty()) {
                // G28.1 stores a position; G28 alone goes home by the stored one.
                if ((c.code == 28 || c.code == 30) && whole) {
                    add(d, ForeignKind::homing, text, "the converter drops the move home: the tool stays where it is");
                }
                break;
            }
            // Joins the code and its axis words, as in "G92 X0 Y0", to show which values are taken
            // for a move.
            std::string example = text;
            for (const LetterWord& w : axes) {
                example += ' ';
                example += word_text(r, w);
            }
            add(d, ForeignKind::non_motion_axes, example, "the converter reads them as a move");
            break;
        }
        case 20:
            add(d, ForeignKind::inch, text, "the converter reads every value in hundredths of a millimetre");
            break;
        case 21:
            add(d, ForeignKind::millimetres, text, "the converter reads every value in hundredths of a millimetre");
            break;
        case 65:
            // The P of a G65 block belongs to the call; this flag keeps it from being reported as
            // helix turns.
            calls = true;
            add(d, ForeignKind::subprogram, text, "the converter calls nothing: it reads the lines once in text order");
            break;
        case 96:
        case 97:
            add(d, ForeignKind::lathe, text,
                "the converter reads X as an increment in the XY plane, not as a diameter");
            break;
        case 38:
            add(d, ForeignKind::probing, text, "the converter moves straight to the end point, touching nothing");
            break;
        case 41:
        case 42:
            add(d, ForeignKind::cutter_compensation, text,
                "the converter writes the programmed path, not the offset path of the cutter");
            break;
        case 93:
        case 95: add(d, ForeignKind::feed_mode, text, "the converter writes every F as it stands"); break;
        case 7:
            add(d, ForeignKind::diameter_mode, text, "the converter reads X as an increment, not as a diameter");
            break;
        case 16: add(d, ForeignKind::polar, text, "the converter reads no polar coordinates"); break;
        case 5: add(d, ForeignKind::spline, text, "the converter follows no spline: it moves to the end point"); break;
        default:
            // Cycles are tested before the codes 70 and 71, so a G71 that is_cycle_code accepts is
            // filed as a canned cycle and not as a choice of millimetres.
            if (is_cycle_code(r, c.code)) {
                cycle = true;
                add(d, ForeignKind::canned_cycle, text,
                    "the converter makes it one move to its X, Y and Z, without the cycle");
            } else if (c.code == 70) {
                add(d, ForeignKind::inch, text, "the converter reads every value in hundredths of a millimetre");
            } else if (c.code == 71) {
                add(d, ForeignKind::millimetres, text, "the converter reads every value in hundredths of a millimetre");
            } else if (c.code == 99 && !holds_cycle(r)) {
                // In a drilling cycle G99 is its return plane.
                add(d, ForeignKind::lathe, text,
                    "the converter reads X as an increment in the XY plane, not as a diameter");
            }
            break;
        }
    }
    const bool m_code = holds_m_code(r);
    if (m_code) {
        // The first M98 or M99 without a fraction is enough. If a G65 has already filed the
        // subprogram kind, its example stays.
        for (const LetterWord& w : letter_words(r, 'M')) {
            int code = 0;
            if (w.in_comment || !word_code(r, w, code) || (code != 98 && code != 99)) continue;
            if (word_text(r, w).find('.') != std::string::npos) continue;
            calls = true;
            add(d, ForeignKind::subprogram, word_text(r, w),
                "the converter calls nothing: it reads the lines once in text order");
            break;
        }
    }
    // The P of M98, G10 L2 P1 or M3 is theirs, no number of turns.
    if (arc_mode && !dwell && !cycle && !no_move && !calls && !m_code && has_value_word(r, 'P')) {
        for (const LetterWord& w : letter_words(r, 'P')) {
            if (w.in_comment || w.length == 0) continue;
            add(d, ForeignKind::helix_turns, word_text(r, w), "the converter reads no turns: it follows the arc once");
            break;
        }
    }
    // Leaves moves and zero_move false: the axis words of a dwell or of a code that sets or
    // recalls positions say nothing about how moves are written.
    if (dwell || no_move) return;
    const LetterWords axes = axis_words(r);
    if (axes.empty()) return;
    // One coordinate other than 0 makes the block a real move: "X0 Y5" sets moves, while "X0 Y0"
    // goes on to the zero move below.
    bool zero = true;
    for (const LetterWord& w : axes) zero = zero && word_is_zero(r, w);
    if (!zero || arc_mode || cycle) {
        // An arc or a cycle with nothing but zeros sets neither moves nor zero_move: it is no
        // displacement, but no sign of absolute coordinates either.
        d.moves = !zero;
        return;
    }
    // A straight move to zero: in increments it goes nowhere.
    LetterWord feed{};
    // dialect_take needs this flag: a zero move with a feed counts even after the tool has moved.
    d.zero_move_feed = taken_word(r, 'F', feed) && feed.length != 0 && !feed.in_comment;
    d.zero_move_axes = axes.size();
    std::string words;
    // Puts the words in a fixed order, straight move code, axes, feed, so "F200 X0 Y0 G01" is
    // shown as "G01 X0 Y0 F200".
    for (const CodeWord& c : codes) {
        if (c.code != 0 && c.code != 1) continue;
        words += word_text(r, c.word);
        words += ' ';
    }
    for (const LetterWord& w : axes) {
        words += word_text(r, w);
        words += ' ';
    }
    if (d.zero_move_feed) {
        words += word_text(r, feed);
        words += ' ';
    }
    // There is at least one axis word here, so the text is not empty and ends in the blank that is
    // removed.
    words.pop_back();
    d.zero_move = true;
    d.zero_move_words = words;
}

// Looks at coordinates and arc centres only; a decimal point in F is not reported here. The first
// such word stands for the block, and its effect quotes the distance the converter makes of it:
// X27.733 is read as 0.28 mm.
void check_values(const LineReading& r, BlockDialect& d)
{
    if (!occurs(r, '.')) return;
    for (char letter : {'X', 'Y', 'Z', 'I', 'J'}) {
        LetterWord w{};
        if (!taken_word(r, letter, w) || w.length == 0 || w.in_comment) continue;
        const std::string value(r.text.substr(w.at + 1, w.length));
        if (value.find('.') == std::string::npos) continue;
        float v = 0;
        convert_float_word(value.c_str(), v);
        add(d, ForeignKind::decimal_point, word_text(r, w),
            "the converter reads it in hundredths: " + two_decimals(static_cast<double>(v) * part_program_unit) +
                " mm");
        return;
    }
}

void check_syntax(const LineReading& r, BlockDialect& d)
{
    const bool expression_bytes = occurs(r, '#') || occurs(r, '[');
    // The byte scan is skipped when neither '#' nor '[' occurs. One found inside a comment does
    // not count.
    for (std::size_t i = 0; expression_bytes && i < r.text.size(); ++i) {
        if (r.in_comment[i]) continue;
        if (r.text[i] == '#' || r.text[i] == '[') {
            add(d, ForeignKind::parameters, token_at(r, i),
                "the converter evaluates no parameter or expression: such a word counts as 0 or as absent");
            break;
        }
    }
    // Not E: M66 E0 and M68 E4 name channels, not axes. Nor the letters of
    // an M code (M862.1 A0, M486 A3DBenchy.stl), of a lathe cycle (G71 U0.5)
    // or of a macro call (G65 P9010 A5).
    bool parameters_of_a_code = holds_m_code(r) || holds_cycle(r);
    // One G65 anywhere in the block is enough to treat its A, B, C, U, V and W as arguments,
    // wherever they stand.
    for (const CodeWord& c : block_codes(r)) parameters_of_a_code = parameters_of_a_code || c.code == 65;
    for (char letter : {'A', 'B', 'C', 'U', 'V', 'W'}) {
        if (parameters_of_a_code) break;
        if (!has_value_word(r, letter)) continue;
        for (const LetterWord& w : letter_words(r, letter)) {
            if (w.in_comment || r.in_name[w.at] || w.length == 0) continue;
            add(d, ForeignKind::extra_axes, word_text(r, w), "the converter drops it: it moves in X, Y and Z only");
            break;
        }
        break;
    }
    // A G16 in the same block has been filed by check_codes before this, and then remains the
    // example of the polar kind.
    for (char letter : {'@', '^'}) {
        if (!has_value_word(r, letter)) continue;
        for (const LetterWord& w : letter_words(r, letter)) {
            if (w.in_comment || w.length == 0) continue;
            add(d, ForeignKind::polar, word_text(r, w), "the converter reads no polar coordinates");
            break;
        }
    }
    if (r.column == 1) {
        const std::size_t p = first_non_blank(r, 0);
        if (p < r.text.size() && r.text[p] == '/' && !r.in_comment[p]) {
            add(d, ForeignKind::block_delete, "/", "the converter converts the block all the same");
        }
    }
}

// An M code of a printer's firmware (M104, M486), numbered from 100 on.
bool firmware_code(const LineReading& r)
{
    for (const LetterWord& w : letter_words(r, 'M')) {
        int code = 0;
        // The bound leaves M06 out, so that the T of "T2 M06" still selects a tool while the T of
        // "M104 T0" does not.
        if (!w.in_comment && word_code(r, w, code) && code >= 100) return true;
    }
    return false;
}

// T words, which select a tool (T2 M06), and E words, which extrude, but
// not as the parameters of an M code: M104 T0 S200 sets a temperature, M66
// E0 waits on an input.
void check_machine_words(const LineReading& r, BlockDialect& d)
{
    if (!occurs(r, 'T') && !occurs(r, 'E')) return;
    for (const LetterWord& w : letter_words(r, 'T')) {
        if (firmware_code(r)) break;
        if (w.in_comment || r.in_name[w.at] || w.length == 0 || in_keyword(r, w.at)) continue;
        const std::string value(r.text.substr(w.at + 1, w.length));
        // The value has to begin with a digit, which refuses a sign or an expression and gives
        // strtol at least one digit to read.
        if (value[0] < '0' || value[0] > '9') continue;
        d.tool_given = true;
        // Read in base 10 up to the first byte that is no digit, so leading zeros do not matter:
        // T02 and T2 are the same tool, and T0101 is 101.
        d.tool = std::strtol(value.c_str(), nullptr, 10);
        d.tool_word = word_text(r, w);
        break;
    }
    for (const LetterWord& w : letter_words(r, 'E')) {
        // Stricter than for T: an M code of any number in the block rules out its E words.
        if (holds_m_code(r)) break;
        if (w.in_comment || r.in_name[w.at] || w.length == 0 || in_keyword(r, w.at)) continue;
        if (!holds_digit(r.text.substr(w.at + 1, w.length))) continue;
        add(d, ForeignKind::extrusion, word_text(r, w), "the converter drops it: it writes the moves without it");
        break;
    }
}

// g0 x1.5: words of a dialect that reads either case.
void check_lower_case(const LineReading& r, BlockDialect& d)
{
    if (!holds_lower_case(r)) return;
    for (std::size_t i = 0; i < r.text.size(); ++i) {
        const char c = r.text[i];
        // Only these seven letters are tried, and bytes in comments and names are passed over, so
        // ordinary lower-case text there raises nothing.
        if (r.in_comment[i] || r.in_name[i] || std::string_view("xyzijfg").find(c) == std::string_view::npos) continue;
        const char upper = static_cast<char>(c - 'a' + 'A');
        // The value is measured as if the letter were a capital. It has to hold a digit, or the
        // letter is taken as part of some other text.
        const std::size_t length = value_length_after(r, i, upper);
        const std::string_view value = r.text.substr(i + 1, length);
        if (!holds_digit(value)) continue;
        add(d, ForeignKind::lower_case, std::string(r.text.substr(i, length + 1)),
            "the converter reads capitals only and ignores them");
        return;
    }
}

// The words the converter reads from a ';' comment: the first of a letter
// standing there, or a code it acts on.
void check_semicolon(const LineReading& r, BlockDialect& d)
{
    if (r.semicolon == std::string_view::npos && !r.semicolon_carried) return;
    // With a comment carried into this block, its words count from the first byte; otherwise only
    // those from the ';' on do.
    const std::size_t from = r.semicolon_carried ? 0 : r.semicolon;
    // taken_word yields one word per letter, and it matters here only if it stands inside the
    // comment. A letter whose taken word comes before the ';' is passed over.
    for (char letter : {'X', 'Y', 'Z', 'I', 'J', 'F'}) {
        LetterWord w{};
        // Even the X- of "; X-axis" is read: the position is written anew.
        if (taken_word(r, letter, w) && w.at >= from && w.length != 0) {
            add(d, ForeignKind::semicolon_comment, word_text(r, w), "the converter reads the words in it");
            return;
        }
    }
    for (const LetterWord& w : letter_words(r, 'G')) {
        int code = 0;
        if (w.at < from || !word_code(r, w, code)) continue;
        // Only these codes count as read from a comment; a G0 or a G90 there is not reported.
        if ((code >= 1 && code <= 4) || (code >= 17 && code <= 19)) {
            add(d, ForeignKind::semicolon_comment, word_text(r, w), "the converter reads the words in it");
            return;
        }
    }
}

// The first block fixes the place, example and effect; later ones only raise the count and may add
// a line number. An empty tally is recognised by blocks being 0, so the tally has to start zeroed.
void tally(KindTally& t, std::size_t line, std::size_t column, const std::string& example, const std::string& effect)
{
    if (t.blocks++ == 0) {
        t.line = line;
        t.column = column;
        t.example = example;
        t.effect = effect;
    }
    // Comparing with the last entry is enough while blocks come in program order: two blocks on
    // one line list it once but count as two.
    if (t.lines.size() < listed_lines && (t.lines.empty() || t.lines.back() != line)) t.lines.push_back(line);
}

std::string where(const std::string& program, const KindTally& t)
{
    return source_location(program, static_cast<long>(t.line), static_cast<long>(t.column));
}

std::string tally_lines(const KindTally& t)
{
    std::string text = "    in " + std::to_string(t.blocks) + (t.blocks == 1 ? " block" : " blocks");
    // A single block needs no list, since the line above it in the report already gives its place.
    if (t.blocks == 1) return text;
    text += t.blocks > t.lines.size() ? ", the first on lines " : ": lines ";
    for (std::size_t k = 0; k < t.lines.size(); ++k) {
        if (k > 0) text += ", ";
        text += std::to_string(t.lines[k]);
    }
    return text;
}

// Zero moves stand for absolute coordinates only if no G91 was seen anywhere and no G90 is
// tallied. A G91 in a later block still turns this false, so the answer holds only once all blocks
// are taken.
bool absolute_by_moves(const DialectVerdict& v)
{
    return !v.incremental_selected && v.zero_moves.blocks > 0 &&
           v.kinds[static_cast<std::size_t>(ForeignKind::absolute)].blocks == 0;
}

} // namespace

BlockDialect block_dialect(const LineReading& block, int motion_mode)
{
    // The braces matter: the flags and numbers of BlockDialect have no initial values of their
    // own, and the checks only set what they find.
    BlockDialect d{};
    check_o_word(block, d);
    check_codes(block, motion_mode, d);
    check_values(block, d);
    check_syntax(block, d);
    check_machine_words(block, d);
    check_semicolon(block, d);
    check_lower_case(block, d);
    return d;
}

// Needs a verdict that starts zeroed. The tests below compare a block with those before it, so the
// same blocks in another order can give another result.
void dialect_take(DialectVerdict& verdict, std::size_t line, std::size_t column, const BlockDialect& block)
{
    for (const ForeignConstruct& c : block.constructs) {
        tally(verdict.kinds[static_cast<std::size_t>(c.kind)], line, column, c.example, c.effect);
    }
    if (block.selects_incremental) verdict.incremental_selected = true;
    // After a real move, "G00 X0 Y0" is not counted but "G01 X0 Y0 F200" still is; a zero in one
    // axis alone is not counted at all.
    if (block.zero_move && block.zero_move_axes >= 2 && (!verdict.moved || block.zero_move_feed)) {
        tally(verdict.zero_moves, line, column, block.zero_move_words,
              "the converter reads every X, Y and Z as an increment, and this move as none");
    }
    if (block.moves) verdict.moved = true;
    if (block.tool_given) {
        // The first tool is only remembered. Each later one is compared with the tool just before
        // it, so T1, T1, T2, T1 tallies two changes.
        if (verdict.tool_given && block.tool != verdict.tool) {
            tally(verdict.kinds[static_cast<std::size_t>(ForeignKind::tool_change)], line, column, block.tool_word,
                  "the converter writes one TOOLNO/, the tool of its dialogue, for the paths of every tool");
        }
        verdict.tool_given = true;
        verdict.tool = block.tool;
    }
}

std::size_t dialect_kind_count(const DialectVerdict& verdict)
{
    // The inferred kind requires an empty tally for G90, so absolute coordinates are not counted
    // twice.
    std::size_t kinds = absolute_by_moves(verdict) ? 1 : 0;
    for (const KindTally& t : verdict.kinds) kinds += t.blocks > 0 ? 1 : 0;
    return kinds;
}

bool dialect_foreign(const DialectVerdict& verdict) { return dialect_kind_count(verdict) > 0; }

// The findings point at tallies inside `verdict`, which therefore has to outlive them and stay
// unchanged while they are used.
std::vector<DialectFinding> dialect_findings(const DialectVerdict& verdict)
{
    std::vector<DialectFinding> findings;
    // The index is the value of the enum, so the order of ForeignKind is the order of the report.
    for (std::size_t k = 0; k < foreign_kinds; ++k) {
        const KindTally* t = &verdict.kinds[k];
        std::string example;
        if (k == static_cast<std::size_t>(ForeignKind::absolute) && absolute_by_moves(verdict)) {
            // The zero moves take the place of the empty G90 tally, which brings their place,
            // count and effect into the finding.
            t = &verdict.zero_moves;
            example = t->example + ", and no G91 in the program";
        } else {
            example = t->example;
        }
        // Tested after the exchange above; before it, an inferred absolute kind would be dropped
        // as empty.
        if (t->blocks == 0) continue;
        const auto kind = static_cast<ForeignKind>(k);
        findings.push_back({kind, t, std::string(kind_name(kind)) + " (" + example + "): " + t->effect});
    }
    return findings;
}

std::vector<std::string> dialect_lines(const std::string& program, const DialectVerdict& verdict)
{
    std::vector<std::string> lines;
    for (const DialectFinding& finding : dialect_findings(verdict)) {
        // The tally pointers lead into the caller's verdict, which lives through this loop. Each
        // finding gives its place and words first, then its count of blocks.
        lines.push_back(where(program, *finding.tally) + " " + finding.text);
        lines.push_back(tally_lines(*finding.tally));
    }
    return lines;
}

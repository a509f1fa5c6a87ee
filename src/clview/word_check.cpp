#include "clview/word_check.h"

#include <string>

#include "blocks/read_word.h"
#include "blocks/word_values.h"
#include "record/conversion_state.h"

namespace {

// The letters the converter reads; of all but G only the first in the line.
constexpr std::string_view read_letters = "XYZIJFG";

using Word = LetterWord;

using Reading = LineReading;

std::string word_text(const Reading& r, const Word& w) { return std::string(r.text.substr(w.at, 1 + w.length)); }

std::string column_of(const Reading& r, const Word& w) { return "(column " + std::to_string(r.column + w.at) + ")"; }

std::string named(const Reading& r, const Word& w)
{
    std::string text = word_text(r, w);
    text += ' ';
    text += column_of(r, w);
    return text;
}

// " and ignores X500 (column 14)" for the words after the first.
std::string ignored(const Reading& r, const LetterWords& words)
{
    std::string text;
    for (std::size_t k = 1; k < words.size(); ++k) {
        // A letter without a value (the I of GET_POSITION) loses nothing.
        if (words[k].in_comment || words[k].length == 0) continue;
        text += text.empty() ? " and ignores " : ", ";
        text += named(r, words[k]);
    }
    return text;
}

const char* code_effect(int code)
{
    switch (code) {
    case motion_straight: return "straight moves from here on";
    case motion_clockwise: return "clockwise arcs from here on";
    case motion_counter_clockwise: return "counter-clockwise arcs from here on";
    case code_dwell: return "a dwell: the block's X word does not move the tool";
    case plane_xy: return "arcs in the XY plane";
    case plane_xz: return "arcs in the XZ plane, which it refuses";
    case plane_yz: return "arcs in the YZ plane, which it refuses";
    default: return nullptr;
    }
}

// X, Y, Z, I, J, F: the first occurrence in the line is the word.
void check_first_letter(const Reading& r, char letter, std::vector<std::string>& found)
{
    const LetterWords words = letter_words(r, letter);
    if (words.empty()) return;
    const Word& first = words.front();
    // The common word: alone in the line, outside comments, with its value.
    if (words.size() == 1 && !first.in_comment && first.length != 0) return;
    const std::string rest = ignored(r, words);
    const auto absent = [letter] {
        return std::string("the converter takes the block as having no ") + letter + " word";
    };
    if (first.in_comment) {
        // A letter in a comment with nothing after it to lose does no harm.
        if (first.length == 0 && rest.empty()) return;
        std::string text(1, letter);
        text += " in a comment ";
        text += column_of(r, first);
        text += " is the first ";
        text += letter;
        text += " of the line";
        if (first.length != 0) {
            text += ": ";
            text += "the converter takes " + word_text(r, first) + " from the comment";
        } else {
            text += ", with no value after it: " + absent();
        }
        found.push_back(text + rest);
    } else if (first.length == 0) {
        // A letter of a keyword (ENDIF, EQ), or a flag of an M code (M84 X Y),
        // with nothing after it to lose is no address word.
        if ((in_keyword(r, first.at) || holds_m_code(r)) && rest.empty()) return;
        std::string text(1, letter);
        text += ' ';
        text += column_of(r, first);
        text += " has no value right after it: " + absent();
        found.push_back(text + rest);
    } else if (!rest.empty()) {
        std::string text(1, letter);
        text += " appears more than once: the converter takes " + named(r, first);
        found.push_back(text + rest);
    }
}

const char* unknown_code(const Reading& r, int code)
{
    // G70 with its profile's P and Q is a lathe cycle, not inch.
    if (is_cycle_code(r, code)) return nullptr;
    switch (code) {
    case 90:
        return "absolute coordinates, a code the converter does not know: it reads every X, Y and Z as an increment";
    case 20:
    case 70: return "inch, a code the converter does not know: it reads every value in hundredths of a millimetre";
    default: return nullptr;
    }
}

// Every G of the line is read, in and out of comments.
void check_codes(const Reading& r, int motion_mode, std::vector<std::string>& found)
{
    const bool arc_mode = motion_mode == motion_clockwise || motion_mode == motion_counter_clockwise;
    for (const Word& w : letter_words(r, 'G')) {
        int code = 0;
        const bool coded = word_code(r, w, code);
        if (w.in_comment) {
            const char* effect = coded ? code_effect(code) : nullptr;
            if (effect != nullptr)
                found.push_back(named(r, w) + " stands in a comment: the converter acts on it, " + effect);
        } else if (w.length == 0) {
            if (in_keyword(r, w.at)) continue; // GT, GE of an expression
            found.push_back("G " + column_of(r, w) + " has no value right after it: the converter skips it");
        } else if (!coded) {
            continue;
        } else if (const char* unknown = unknown_code(r, code)) {
            found.push_back(named(r, w) + ": " + unknown);
        } else if (code == 0 && arc_mode) {
            std::string text = named(r, w);
            text +=
                ": a rapid move, a code the converter does not know: the arc mode stays and the block is converted as a ";
            text += motion_mode == motion_clockwise ? "clockwise arc (G02)" : "counter-clockwise arc (G03)";
            found.push_back(text);
        }
    }
}

// An R word in arc mode: the converter knows no radius programming. In a
// canned cycle R is the retract plane, and an M code's R is its own (M190 R60).
void check_radius(const Reading& r, int motion_mode, std::vector<std::string>& found)
{
    if (motion_mode != motion_clockwise && motion_mode != motion_counter_clockwise) return;
    if (holds_cycle(r) || holds_m_code(r)) return;
    // G12 and G13 mill a circular pocket of radius R.
    for (const CodeWord& c : block_codes(r)) {
        if (c.code == 12 || c.code == 13) return;
    }
    for (const Word& w : letter_words(r, 'R')) {
        if (w.in_comment || w.length == 0) continue;
        found.push_back(named(r, w) +
                        ": radius programming is not read: the converter takes the circle from I and J alone");
    }
}

// Lower-case address words with a value: the converter reads capitals only.
// Names of parameters (#<y3>) are no words.
void check_lower_case(const Reading& r, std::vector<std::string>& found)
{
    if (!holds_lower_case(r)) return;
    for (std::size_t i = 0; i < r.text.size(); ++i) {
        const char c = r.text[i];
        if (c < 'a' || c > 'z' || r.in_comment[i] || r.in_name[i]) continue;
        const char upper = static_cast<char>(c - 'a' + 'A');
        if (read_letters.find(upper) == std::string_view::npos) continue;
        const Word w{i, value_length_after(r, i, upper), false};
        // "y." of a file name is no word.
        if (w.length == 0 || !holds_digit(r.text.substr(i + 1, w.length))) continue;
        std::string text = named(r, w) + " is in lower case: the converter does not read it as ";
        text += upper;
        found.push_back(text);
    }
}

// Whether the rest of a long line holds a word the converter reads.
bool holds_read_word(const Reading& r)
{
    for (char letter : read_letters) {
        for (const Word& w : letter_words(r, letter)) {
            if (w.length != 0) return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> check_block_words(const LineReading& r, int motion_mode)
{
    std::vector<std::string> found;
    if (r.column > 1 && holds_read_word(r)) {
        found.push_back("the rest of a line longer than " + std::to_string(line_piece_limit) +
                        " bytes: the converter reads it as a block of its own");
    }
    for (char letter : read_letters.substr(0, read_letters.size() - 1)) check_first_letter(r, letter, found);
    check_codes(r, motion_mode, found);
    check_radius(r, motion_mode, found);
    check_lower_case(r, found);
    return found;
}

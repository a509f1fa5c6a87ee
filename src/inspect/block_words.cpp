#include "inspect/block_words.h"

#include <algorithm>

#include "blocks/read_word.h"
#include "inspect/line_reading.h"

namespace {

constexpr char letters[motion_letters] = {'X', 'Y', 'Z', 'I', 'J'};

// Beyond 2^24 hundredths a single-precision word no longer holds every whole
// number: the split's arithmetic on the grid would not be the converter's.
constexpr long long largest_exact_hundredths = 1LL << 24;

enum class ValueText { whole, too_large, not_whole };

// A value text the converter reads as exactly this many hundredths: digits
// with an optional sign, and at most a point with zeros after them, of at
// most 2^24.
ValueText whole_hundredths(const std::string& text, long long& value)
{
    std::size_t k = 0;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
    const std::size_t digits_from = k;
    long long v = 0;
    bool too_large = false;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
        if (!too_large) v = v * 10 + (text[k] - '0');
        too_large = too_large || v > largest_exact_hundredths;
        ++k;
    }
    if (k == digits_from) return ValueText::not_whole;
    if (k < text.size() && text[k] == '.') {
        ++k;
        while (k < text.size() && text[k] == '0') ++k;
    }
    if (k != text.size()) return ValueText::not_whole;
    if (too_large) return ValueText::too_large;
    value = negative ? -v : v;
    return ValueText::whole;
}

std::string word_text(int letter, long long value)
{
    std::string text(1, letters[letter]);
    text += std::to_string(value);
    return text;
}

struct Edit {
    std::size_t at, length; // the bytes replaced
    std::string text;
};

long long piece_value(const ArcPiece& piece, int letter)
{
    switch (letter) {
    case letter_x: return piece.x;
    case letter_y: return piece.y;
    case letter_z: return piece.z;
    case letter_i: return piece.i;
    default: return piece.j;
    }
}

// The first piece: the block's own words rewritten in place, the missing
// ones that the piece needs put beside the nearest word of the five, so
// that every other word keeps its place and order.
std::string first_line(const std::string& line, const MotionWords& words, const ArcPiece& piece)
{
    std::vector<Edit> edits;
    for (int letter = 0; letter < motion_letters; ++letter) {
        const LineWord& w = words.words[letter];
        const long long value = piece_value(piece, letter);
        if (w.present) {
            edits.push_back({w.at, w.length, word_text(letter, value)});
            continue;
        }
        // A missing Z stays missing; a missing word of value 0 says nothing.
        if (letter == letter_z || value == 0) continue;
        int before = -1;
        for (int k = letter - 1; k >= 0 && before < 0; --k) {
            if (words.words[k].present) before = k;
        }
        if (before >= 0) {
            const LineWord& anchor = words.words[before];
            std::string text = " ";
            text += word_text(letter, value);
            edits.push_back({anchor.at + anchor.length, 0, text});
        } else {
            int after = letter + 1;
            while (!words.words[after].present) ++after;
            std::string text = word_text(letter, value);
            text += ' ';
            edits.push_back({words.words[after].at, 0, text});
        }
    }
    // Insertions at one place keep the letter order and come before a word
    // replaced at that place.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        if (a.at != b.at) return a.at < b.at;
        return a.length < b.length;
    });
    std::string text;
    std::size_t from = 0;
    for (const Edit& e : edits) {
        text.append(line, from, e.at - from);
        text += e.text;
        from = e.at + e.length;
    }
    text.append(line, from, std::string::npos);
    return text;
}

} // namespace

bool words_read_from_comment(const std::string& line, std::string& problem)
{
    LineCarry carry{};
    const LineReading reading = read_line(line, 1, carry);
    for (char c : letters) {
        LetterWord w{};
        if (!taken_word(reading, c, w) || !w.in_comment || w.length == 0) continue;
        problem = line.substr(w.at, w.length + 1);
        problem += " stands in a comment (column ";
        problem += std::to_string(w.at + 1);
        problem += "), and the converter reads it there: ncsplit does not edit a comment";
        return true;
    }
    return false;
}

bool find_motion_words(const std::string& line, MotionWords& words, std::string& problem)
{
    words = MotionWords{};
    for (int letter = 0; letter < motion_letters; ++letter) {
        const char c = letters[letter];
        const std::size_t at = line.find(c);
        if (at == std::string::npos) continue;
        if (line.find(c, at + 1) != std::string::npos) {
            problem = std::string(1, c);
            problem += " stands more than once in the line";
            return false;
        }
        const std::size_t length = value_text_length(line.c_str() + at + 1);
        const std::string text = line.substr(at + 1, length);
        LineWord& w = words.words[letter];
        if (length == 0) {
            problem = std::string(1, c);
            problem += " without a value";
            return false;
        }
        if (length >= coordinate_value_capacity) {
            // The converter reads no value there, and moves otherwise than the text says.
            problem = std::string(1, c);
            problem += " has a value text of ";
            problem += std::to_string(length);
            problem += " characters, which the converter reads as none";
            return false;
        }
        const ValueText value = whole_hundredths(text, w.value);
        if (value != ValueText::whole) {
            problem = std::string(1, c);
            problem += text;
            problem += value == ValueText::too_large ? " is too large for an exact split (over 16777216 hundredths)"
                                                     : " is not a whole number of hundredths";
            return false;
        }
        w.present = true;
        w.at = at;
        w.length = length + 1;
    }
    return true;
}

std::vector<std::string> split_block_lines(const std::string& line, const MotionWords& words,
                                           const QuadrantSplit& split)
{
    std::vector<std::string> lines;
    const bool with_z = words.words[letter_z].present;
    for (std::size_t k = 0; k < split.pieces.size(); ++k) {
        const ArcPiece& piece = split.pieces[k];
        if (k == 0) {
            lines.push_back(first_line(line, words, piece));
            continue;
        }
        std::string text = word_text(letter_x, piece.x);
        text += ' ';
        text += word_text(letter_y, piece.y);
        if (with_z) {
            text += ' ';
            text += word_text(letter_z, piece.z);
        }
        text += ' ';
        text += word_text(letter_i, piece.i);
        text += ' ';
        text += word_text(letter_j, piece.j);
        lines.push_back(text);
    }
    return lines;
}

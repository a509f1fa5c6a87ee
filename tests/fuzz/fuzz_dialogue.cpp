// Arbitrary bytes as the operator's replies, with a small fixed part program
// that makes every kind of block message. The harness's file system (see
// fuzz_run.h) lets the typed name reach every refusal.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_run.h"

namespace {

// Straight moves, a coded feed with a bad code for H33, an arc, a full circle,
// a dwell, an XZ and a YZ arc.
constexpr std::string_view part_program = "G01 X500 Y300 F512\r\n"
                                          "G03 X-500 Y500 I500 F250\n"
                                          "G02 X0 Y0 I500\n"
                                          "G04 X100\n"
                                          "G18 G02 X100 Z100 I50\n"
                                          "G19 G03 Y100 Z-100 J50\n"
                                          "G17 G01 X-100 F7500";

bool is_white(char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; }

// The first reply: a word after white space, up to the next white space.
std::string_view first_word(std::string_view typed)
{
    std::size_t begin = 0;
    while (begin < typed.size() && is_white(typed[begin])) ++begin;
    std::size_t end = begin;
    while (end < typed.size() && !is_white(typed[end])) ++end;
    return typed.substr(begin, end - begin);
}

// How many words, separated by white space, the replies hold.
std::size_t word_count(std::string_view typed)
{
    std::size_t words = 0;
    for (std::size_t at = 0; at < typed.size(); ++at) {
        if (!is_white(typed[at]) && (at == 0 || is_white(typed[at - 1]))) ++words;
    }
    return words;
}

// The output name from the 80 bytes that hold the input name: up to the first
// dot after the first byte; with no dot anywhere, the sixteenth byte becomes
// one. Only the bytes before a NUL make up the name.
std::string derived_output_name(std::string_view name)
{
    std::string held(name);
    held.resize(80, '\0');
    const std::size_t dot = held.find('.', 1);
    std::string base = held.substr(0, dot);
    if (dot == std::string::npos) base[15] = '.';
    return std::string(base.c_str()) + "_t.dat";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    FuzzProgram program;
    program.bytes = part_program;
    FuzzRun run = fuzz_run(typed, program);

    const std::string_view word = first_word(typed);
    if (word.size() >= 80) {
        fuzz_require(run.outcome == ConsoleOutcome::name_too_long, run, "a name of 80 bytes or more was taken");
        return 0;
    }
    if (word.empty()) {
        fuzz_require(run.outcome == ConsoleOutcome::input_ended, run, "no name was typed, and the run went on");
        return 0;
    }
    const std::string name(word.substr(0, word.find('\0')));
    fuzz_require(run.input_name == name, run, "the name opened is not the name typed");
    if (name.empty() || name[0] == '!') {
        fuzz_require(run.outcome == ConsoleOutcome::input_not_found, run, "a missing program was found");
        return 0;
    }
    fuzz_require(run.output_name == derived_output_name(word), run, "output name does not follow the input name");
    ConsoleOutcome expected = ConsoleOutcome::completed;
    if (run.output_name.find('@') != std::string::npos)
        expected = ConsoleOutcome::output_not_created;
    else if (run.output_name.find('#') != std::string::npos)
        expected = ConsoleOutcome::output_not_written;
    // Each of the six questions takes one word at most: with six words or
    // more, the replies cannot run out before the last.
    const bool may_end_early = expected != ConsoleOutcome::output_not_created && word_count(typed) < 6;
    fuzz_require(run.outcome == expected || (may_end_early && run.outcome == ConsoleOutcome::input_ended), run,
                 std::string("expected the outcome ") + outcome_name(expected));
    if (run.outcome == ConsoleOutcome::completed) {
        // The first and last straight moves, the arc (its chain depends on
        // the start point); the full circle, the dwell and the XZ and YZ
        // arcs write nothing.
        fuzz_require(run.file.surfaces == 1 && run.file.gotos >= 3, run, "statements of the fixed program");
    }
    return 0;
}

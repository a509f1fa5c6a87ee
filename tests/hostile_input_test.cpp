// Hostile input, end to end: garbage part programs, word values at the
// limits of their buffers, arcs at the chain bound, replies that stop short,
// files that cannot be written or read. A run either stops with its message
// and exit status 1, never reporting a file it did not write, or it ends as
// a completed run with a well-formed file.
//
// Refusals that driver_run_test.cpp already covers (a missing program, a
// directory as input, /dev/null as standard input, replies ending at the
// menu or before the tool name, a small file on a full disk) are not repeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/case_name.h"
#include "support/cl_syntax.h"
#include "support/console_syntax.h"
#include "support/expected_console.h"
#include "support/full_device.h"
#include "support/memory_run.h"
#include "support/run_binary.h"

namespace {

const std::string replies_h55 = "2 T5 0 0 0";
const std::string replies_h33 = "1 T5 0 0 0";

// The lines of a cutter-location file, without their line ends.
std::vector<std::string> lines_of(const std::string& file)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end = file.find("\r\n"); end != std::string::npos; end = file.find("\r\n", begin)) {
        lines.push_back(file.substr(begin, end - begin));
        begin = end + 2;
    }
    lines.push_back(file.substr(begin));
    return lines;
}

std::vector<std::string> statements(const std::string& file, std::string_view word)
{
    std::vector<std::string> found;
    for (std::string& line : lines_of(file)) {
        if (line.rfind(word, 0) == 0) found.push_back(line);
    }
    return found;
}

// The numbers of "      GOTO/x,y,z" and the like.
std::vector<double> values_of(const std::string& statement)
{
    std::vector<double> values;
    const char* at = statement.c_str() + statement.find('/') + 1;
    for (;;) {
        char* end = nullptr;
        values.push_back(std::strtod(at, &end));
        if (*end != ',') return values;
        at = end + 1;
    }
}

std::string padded(std::string words, std::size_t length)
{
    words.resize(length, ' ');
    return words;
}

// A completed run: the dialogue and the converter's own block messages on
// the console, exit status 3 when there were any and 0 otherwise, and a
// well-formed file ending in FINI.
void expect_completed(const Conversion& run)
{
    std::string fault;
    bool block_messages = false;
    EXPECT_EQ(console_outcome(run.console, "PART1_t.dat", fault, &block_messages), ConsoleOutcome::completed) << fault;
    EXPECT_EQ(run.exit_status, block_messages ? 3 : 0);
    EXPECT_EQ(cl_syntax_fault(run.file), "");
}

// --- The checkers the fuzz targets rely on -----------------------------------

struct SyntaxCase {
    const char* name;
    std::string body;  // statements between FROM and FINI, with their line ends
    std::string fault; // part of the fault expected, or "" for a well-formed file
};

class HostileSyntaxCheck : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(HostileSyntaxCheck, JudgesEveryLine)
{
    const SyntaxCase& c = GetParam();
    const std::string file = cl_opening("T5", "0.00,-0.00,20.00") + c.body + cl_end;
    const std::string fault = cl_syntax_fault(file);
    if (c.fault.empty())
        EXPECT_EQ(fault, "");
    else
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HostileSyntaxCheck,
    ::testing::Values(SyntaxCase{"every_statement",
                                 "      FEDRAT/0.0\r\n      GOTO/-1.00,2.00,30.00\r\n"
                                 "      SURFACE/0.00,-0.00,30.00,0.00,0.00,-1.00,12.5000\r\n"
                                 "      GOTO/1.00,2.00,30.00\r\n"
                                 "      SURFACE/1.00,2.00,0.00,0.00,0.00,1.00,0.00\r\n      GOTO/1.00,2.00,0.00\r\n",
                                 ""},
                      SyntaxCase{"line_feed_alone", "      GOTO/1.00,2.00,3.00\n", "line feed without carriage return"},
                      SyntaxCase{"one_decimal_too_few", "      GOTO/1.0,2.00,3.00\r\n", "malformed GOTO"},
                      SyntaxCase{"leading_zero", "      GOTO/01.00,2.00,3.00\r\n", "malformed GOTO"},
                      SyntaxCase{"no_integer_digit", "      GOTO/-.50,2.00,3.00\r\n", "malformed GOTO"},
                      SyntaxCase{"exponent", "      GOTO/1e5,2.00,3.00\r\n", "malformed GOTO"},
                      SyntaxCase{"infinity", "      GOTO/inf,2.00,3.00\r\n", "malformed GOTO"},
                      SyntaxCase{"not_a_number", "      GOTO/1.00,-nan,3.00\r\n", "malformed GOTO"},
                      SyntaxCase{"fourth_coordinate", "      GOTO/1.00,2.00,3.00,4.00\r\n", "malformed GOTO"},
                      SyntaxCase{"feed_of_two_decimals", "      FEDRAT/12.00\r\n", "malformed FEDRAT"},
                      SyntaxCase{"clockwise_radius_of_two_decimals",
                                 "      SURFACE/0.00,0.00,1.00,0.00,0.00,-1.00,5.00\r\n      GOTO/1.00,2.00,1.00\r\n",
                                 "malformed SURFACE"},
                      SyntaxCase{"counter_clockwise_radius_of_four_decimals",
                                 "      SURFACE/0.00,0.00,1.00,0.00,0.00,1.00,5.0000\r\n      GOTO/1.00,2.00,1.00\r\n",
                                 "malformed SURFACE"},
                      SyntaxCase{"negative_radius",
                                 "      SURFACE/0.00,0.00,1.00,0.00,0.00,1.00,-5.00\r\n      GOTO/1.00,2.00,1.00\r\n",
                                 "malformed SURFACE"},
                      SyntaxCase{"surface_without_its_point",
                                 "      SURFACE/0.00,0.00,1.00,0.00,0.00,1.00,5.00\r\n      FEDRAT/1.0\r\n",
                                 "SURFACE not followed by a GOTO"},
                      SyntaxCase{"arc_point_off_its_height",
                                 "      SURFACE/0.00,0.00,1.00,0.00,0.00,1.00,5.00\r\n      GOTO/1.00,2.00,1.01\r\n",
                                 "not at the height of its SURFACE"},
                      SyntaxCase{"unknown_statement", "      GODLT/1.00,2.00,3.00\r\n", "no statement"},
                      SyntaxCase{"fini_with_a_line_end", "      FINI\r\n", "FINI followed by a line end"}),
    case_name<SyntaxCase>);

TEST(HostileSyntaxCheck, JudgesTheOpeningAndTheEnd)
{
    const std::string good = cl_opening("T5", "0.00,0.00,0.00");
    EXPECT_EQ(cl_syntax_fault(cl_opening(std::string(39, 'T'), "0.00,0.00,0.00") + cl_end), "");
    EXPECT_NE(cl_syntax_fault(cl_opening(std::string(40, 'T'), "0.00,0.00,0.00") + cl_end), "");
    EXPECT_NE(cl_syntax_fault(cl_opening("T 5", "0.00,0.00,0.00") + cl_end), "");
    EXPECT_NE(cl_syntax_fault(cl_opening("T5", "0.00,0.00") + cl_end), "");
    EXPECT_NE(cl_syntax_fault("3 3#\r\n" + good.substr(7) + cl_end), "");
    EXPECT_NE(cl_syntax_fault(good + cl_end + "\r\n"), "");
    EXPECT_NE(cl_syntax_fault(good + cl_end + " "), "");
    EXPECT_NE(cl_syntax_fault(good), "");
    EXPECT_EQ(cl_syntax_fault(good, ClEnding::abandoned), "");
    EXPECT_NE(cl_syntax_fault(good + cl_end, ClEnding::abandoned), "");
    EXPECT_NE(cl_syntax_fault(good + "      GOTO/1.00", ClEnding::abandoned), "");
    EXPECT_NE(cl_syntax_fault("3 3##\r\n", ClEnding::abandoned), "");
}

TEST(HostileConsoleCheck, TellsTheOutcome)
{
    const std::string full_circle = cp866("\nОшибка!!! Полная окружность:\n");
    const std::string remove = cp866("Удалите данный кадр из UP-программы!!!\n");
    const std::string bad_feed = cp866("Неверно задана подача!\n");
    const std::string xz = cp866("WARNING!: в UP есть G18(XZ)-файл P_t.dat использовать нельзя!)\n");
    struct ConsoleCase {
        std::string console;
        ConsoleOutcome outcome;
    };
    const ConsoleCase cases[] = {
        {completed_console("P_t.dat"), ConsoleOutcome::completed},
        {completed_console("P_t.dat", bad_feed + xz + full_circle + "G02 X0\n" + remove + bad_feed),
         ConsoleOutcome::completed},
        // A block that shows the message's own closing words.
        {completed_console("P_t.dat", full_circle + "G2 X0 " + remove + remove), ConsoleOutcome::completed},
        {completed_console("Q_t.dat"), ConsoleOutcome::malformed},
        {completed_console("P_t.dat", "?"), ConsoleOutcome::malformed},
        {completed_console("P_t.dat", full_circle + std::string(99, 'X') + remove), ConsoleOutcome::malformed},
        {completed_console("P_t.dat", full_circle + std::string("X\0", 2) + remove), ConsoleOutcome::malformed},
        {dialogue_prompts() + xz + cp866("Ошибка чтения входного файла!\n"), ConsoleOutcome::read_error},
        {dialogue_prompts() + cp866("Не может записать выходной файл !\n"), ConsoleOutcome::output_not_written},
        {cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n Входной файл не найден!\n"), ConsoleOutcome::input_not_found},
        {cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n Слишком длинное имя входного файла!\n"), ConsoleOutcome::name_too_long},
        {cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\nНе может записать выходной файл !\n"),
         ConsoleOutcome::output_not_created},
        {dialogue_prompts(), ConsoleOutcome::malformed},
    };
    for (const ConsoleCase& c : cases) {
        std::string fault;
        EXPECT_EQ(outcome_name(console_outcome(c.console, "P_t.dat", fault)), std::string(outcome_name(c.outcome)))
            << c.console;
    }
}

// --- Garbage and extremes as the part program --------------------------------

struct ProgramCase {
    const char* name;
    std::function<std::string()> program;
    std::string replies;
    std::function<void(const Conversion&)> expect; // beyond a completed run
};

class HostileProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(HostileProgram, CompletesWithAWellFormedFile)
{
    const ProgramCase& c = GetParam();
    Conversion run = convert(c.program(), c.replies);
    expect_completed(run);
    c.expect(run);
}

// 107000 blocks of exactly one line piece each, with no line feed anywhere.
std::string ten_megabyte_line()
{
    const std::string unit = padded("X100", 98);
    std::string line;
    line.reserve(unit.size() * 107000);
    for (int i = 0; i < 107000; ++i) line += unit;
    return line;
}

void every_piece_is_a_block(const Conversion& run)
{
    const std::vector<std::string> points = statements(run.file, "      GOTO/");
    ASSERT_EQ(points.size(), 107000u);
    double last = 0;
    for (const std::string& point : points) {
        const double x = values_of(point)[0];
        ASSERT_NEAR(x - last, 1.0, 0.02) << point;
        last = x;
    }
}

std::string random_bytes(std::size_t size)
{
    std::mt19937 random(866);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
        // A Ctrl-Z would end the program within its first few hundred bytes.
        if (byte == '\x1A') byte = '\x1B';
    }
    return bytes;
}

// Words a part program is made of, in random order and with random values:
// every kind of block, message and line end turns up.
std::string random_words(std::size_t size)
{
    std::mt19937 random(1866);
    const char* const codes[] = {"G01", "G02", "G03", "G04", "G17", "G18", "G19", "G1", "G3", "G90", "M03"};
    const char letters[] = "XYZIJXYF";
    const char* const ends[] = {"\n", "\r\n", "\r", " "};
    std::string program;
    while (program.size() < size) {
        const unsigned pick = random() % 10;
        if (pick < 2) {
            program += codes[random() % std::size(codes)];
        } else if (pick < 8) {
            program += letters[random() % 8];
            if (random() % 3 == 0) program += "-";
            program += std::to_string(random() % 10000);
            if (random() % 5 == 0) {
                program += '.';
                program += std::to_string(random() % 100);
            }
        } else {
            program += ends[random() % std::size(ends)];
        }
        program += random() % 2 == 0 ? " " : "";
    }
    return program;
}

void writes_points(const Conversion& run) { EXPECT_FALSE(statements(run.file, "      GOTO/").empty()); }

void writes_arcs_and_every_message(const Conversion& run)
{
    EXPECT_GT(statements(run.file, "      SURFACE/").size(), 100u);
    EXPECT_GT(statements(run.file, "      FEDRAT/").size(), 100u);
    for (std::string_view message : {"Полная окружность", "G18(XZ)", "G19(YZ)", "Неверно задана подача"}) {
        EXPECT_NE(run.console.find(cp866(message)), std::string::npos) << message;
    }
}

// Value texts of 19 characters are read; those of 20 do not fit the word
// buffer and leave the word absent. The F buffer holds 11.
const char* const limit_blocks[] = {
    "X9999999999999999999",                                     // 1e19 as a float: a point
    "X99999999999999999999",                                    // nothing
    "Y-999999999999999999",                                     // a point
    "Y-9999999999999999999",                                    // nothing
    "X-.00000000000000001",                                     // a point
    "Z.000000000000000001",                                     // a point
    "G02 X100 Y-100 I9999999999999999999 J9999999999999999999", // a circle and its end point
    "G03 X-100 Y100 I-999999999999999999 J.000000000000000001", // a circle and its end point
    "G01 F99999999999",                                         // a feed
    "F999999999999",                                            // nothing
};
constexpr int limit_rounds = 400;

std::string limit_program()
{
    std::string program;
    for (int round = 0; round < limit_rounds; ++round) {
        for (const char* block : limit_blocks) program += std::string(block) + "\n";
    }
    return program;
}

void values_at_the_limits(const Conversion& run)
{
    EXPECT_EQ(statements(run.file, "      GOTO/").size(), 6u * limit_rounds);
    EXPECT_EQ(statements(run.file, "      SURFACE/").size(), 2u * limit_rounds);
    const std::vector<std::string> feeds = statements(run.file, "      FEDRAT/");
    ASSERT_EQ(feeds.size(), std::size_t{limit_rounds});
    // 99999999999 as a float is 99999997952.
    EXPECT_EQ(feeds[0], "      FEDRAT/99999997952.0");
    // 1e19 as a float is 9999999980506447872; a hundredth of it is written
    // to 17 significant digits.
    const std::vector<std::string> lines = lines_of(run.file);
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[3], "      GOTO/99999999805064480.00,0.00,0.00");
    EXPECT_EQ(lines[4], "      GOTO/99999999805064480.00,-9999999843067494.00,0.00");
}

// A quarter arc of radius R mm steps by 2 acos((R - 0.02) / R): 6e10 mm
// gives some 960000 chain points, 7e10 mm more than the bound of a million.
std::string quarter_arc(const char* radius)
{
    return std::string("G03 X-") + radius + " Y" + radius + " I" + radius + "\n";
}

void whole_chain_under_the_bound(const Conversion& run)
{
    const std::vector<std::string> circle = statements(run.file, "      SURFACE/");
    ASSERT_EQ(circle.size(), 1u);
    const std::vector<double> c = values_of(circle[0]);
    const double step = 2 * std::acos((c[6] - 0.02) / c[6]);
    const double expected_points = (3.14159265 / 2) / step;
    const std::vector<std::string> points = statements(run.file, "      GOTO/");
    ASSERT_GT(expected_points, 900000);
    ASSERT_LT(expected_points, 1000000);
    EXPECT_NEAR(static_cast<double>(points.size()), expected_points, 2);
    for (std::size_t i = 0; i < points.size(); i += 997) {
        const std::vector<double> p = values_of(points[i]);
        EXPECT_NEAR(std::hypot(p[0] - c[0], p[1] - c[1]), c[6], 0.03) << points[i];
    }
}

void no_chain_over_the_bound(const Conversion& run)
{
    EXPECT_EQ(run.file, cl_opening("T5", "0.00,0.00,0.00") +
                            "      SURFACE/-69999997747.19,0.00,0.00,0.00,0.00,1.00,69999997747.20\r\n"
                            "      GOTO/-69999997747.19,69999997747.19,0.00\r\n" +
                            cl_end);
}

// Blocks of the longest values, their signs at random: statements of 65 to
// 80 bytes, which meet the end of the writer's 64 KiB buffer at many offsets.
// With its sign a value text of 19 nines is 20 characters, too long for the
// word: that word is absent, and a block without any writes nothing.
constexpr int long_statement_blocks = 6000;

std::vector<int> long_statement_signs()
{
    std::mt19937 random(64);
    std::vector<int> signs(3 * long_statement_blocks);
    for (int& sign : signs) sign = random() % 2 == 0 ? 1 : -1;
    return signs;
}

std::string long_statement_program()
{
    const std::vector<int> signs = long_statement_signs();
    std::string program;
    for (int block = 0; block < long_statement_blocks; ++block) {
        for (int axis = 0; axis < 3; ++axis) {
            program += "XYZ"[axis];
            program += signs[3 * block + axis] > 0 ? "" : "-";
            program += "9999999999999999999";
            program += axis < 2 ? " " : "\n";
        }
    }
    return program;
}

void every_long_statement_whole(const Conversion& run)
{
    const std::vector<std::string> points = statements(run.file, "      GOTO/");
    const std::vector<int> signs = long_statement_signs();
    // 9999999999999999999 as a float, in millimetres.
    const double step = static_cast<double>(9999999999999999999.0f) * 0.01;
    double position[3] = {0, 0, 0};
    std::size_t point = 0;
    std::size_t shortest = 1000;
    for (int block = 0; block < long_statement_blocks; ++block) {
        bool moves = false;
        for (int axis = 0; axis < 3; ++axis) {
            if (signs[3 * block + axis] > 0) {
                position[axis] += step;
                moves = true;
            }
        }
        if (!moves) continue;
        ASSERT_LT(point, points.size()) << "block " << block + 1;
        const std::vector<double> written = values_of(points[point]);
        ASSERT_EQ(written.size(), 3u) << points[point];
        for (int axis = 0; axis < 3; ++axis) {
            // Written to 17 significant digits.
            ASSERT_NEAR(written[axis], position[axis], position[axis] * 1e-15 + 0.01)
                << "block " << block + 1 << ": " << points[point];
        }
        if (block > 100) shortest = std::min(shortest, points[point].size());
        ++point;
    }
    EXPECT_EQ(point, points.size());
    EXPECT_GT(shortest, 64u);
}

INSTANTIATE_TEST_SUITE_P(
    Garbage, HostileProgram,
    ::testing::Values(
        ProgramCase{"ten_megabyte_line_without_line_feed", ten_megabyte_line, replies_h55, every_piece_is_a_block},
        ProgramCase{"megabyte_of_nul_bytes", [] { return std::string(1 << 20, '\0'); }, replies_h55,
                    [](const Conversion& run) {
                        EXPECT_EQ(run.file, cl_opening("T5", "0.00,0.00,0.00") + cl_end);
                        EXPECT_EQ(run.console, completed_console("PART1_t.dat"));
                    }},
        ProgramCase{"megabyte_of_random_bytes", [] { return random_bytes(1 << 20); }, replies_h33, writes_points},
        ProgramCase{"random_words_with_every_line_end", [] { return random_words(200000); }, replies_h33,
                    writes_arcs_and_every_message},
        ProgramCase{"values_of_19_and_20_characters_over_4000_blocks", limit_program, replies_h55,
                    values_at_the_limits},
        ProgramCase{"statements_longer_than_64_bytes_at_every_buffer_end", long_statement_program, replies_h55,
                    every_long_statement_whole},
        ProgramCase{"radius_just_under_the_chain_bound", [] { return quarter_arc("6000000000000"); }, replies_h55,
                    whole_chain_under_the_bound},
        ProgramCase{"radius_just_over_the_chain_bound", [] { return quarter_arc("7000000000000"); }, replies_h55,
                    no_chain_over_the_bound}),
    case_name<ProgramCase>);

// --- Line ends and Ctrl-Z where one 64 KiB read of the text meets the next ---

constexpr std::size_t read_size = 1 << 16;

// Blank lines write nothing: they move the rest of a program to where a read ends.
std::string blank_lines(std::size_t count) { return std::string(count, '\n'); }

// Straight moves on lines of varying length, ending with `line_end`.
std::string moves(std::size_t size, std::string_view line_end)
{
    std::string program;
    for (int i = 0; program.size() < size; ++i) {
        program += 'X';
        program += std::to_string(i % 7 + 1);
        program += " Y-";
        program += std::to_string(i % 5);
        program.append(static_cast<std::size_t>(i % 11), ' ');
        program += line_end;
    }
    return program;
}

struct SameFileCase {
    const char* name;
    std::function<std::string()> program;
    std::function<std::string()> same_as; // a program that must convert to the same file
};

class HostileReadBoundary : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(HostileReadBoundary, ChangesNothing)
{
    const SameFileCase& c = GetParam();
    Conversion run = convert(c.program(), replies_h55);
    Conversion same = convert(c.same_as(), replies_h55);
    expect_completed(run);
    EXPECT_GT(statements(run.file, "      GOTO/").size(), 1000u);
    EXPECT_EQ(run.file, same.file);
    EXPECT_EQ(run.console, same.console);
}

// A CR LF whose CR is the last byte of the first read, or the same program
// with line feeds alone. The line of that CR is a full circle, whose
// message shows the block as read.
std::string crlf_split_by_a_read(bool crlf)
{
    std::string program = moves(read_size - 60, "\r\n");
    program += padded("G02 X0 Y0 I500", read_size - 1 - program.size()) + "\r\nG01\r\n";
    program += moves(20000, "\r\n");
    if (crlf) return program;
    std::string lf_only;
    for (std::size_t i = 0; i < program.size(); ++i) {
        if (program.compare(i, 2, "\r\n") != 0) lf_only += program[i];
    }
    return lf_only;
}

// Lone CRs are ordinary bytes, one at the end of the first read among them.
std::string cr_only_lines(char cr)
{
    std::string program = moves(3 * read_size, "\r");
    program[read_size - 1] = '\r';
    for (char& byte : program) {
        if (byte == '\r') byte = cr;
    }
    return program;
}

// Whole lines that fill the first read exactly.
std::string one_read_of_lines()
{
    std::string program = moves(read_size - 100, "\n");
    return program + std::string(read_size - 1 - program.size(), ' ') + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Reads, HostileReadBoundary,
    ::testing::Values(SameFileCase{"crlf_whose_cr_ends_a_read", [] { return crlf_split_by_a_read(true); },
                                   [] { return crlf_split_by_a_read(false); }},
                      SameFileCase{"cr_only_line_ends_over_three_reads", [] { return cr_only_lines('\r'); },
                                   [] { return cr_only_lines(' '); }},
                      SameFileCase{"ctrl_z_first_byte_of_the_second_read",
                                   [] { return one_read_of_lines() + "\x1A" + "X500 Y500\n"; },
                                   [] { return one_read_of_lines(); }},
                      // A line piece of 98 bytes that the end of a read cuts in two.
                      SameFileCase{"long_line_cut_by_a_read",
                                   [] {
                                       std::string lead = moves(read_size - 300, "\n");
                                       return blank_lines(read_size - 50 - lead.size()) + lead + padded("X1", 250) +
                                              "Y3\n" + moves(9000, "\n");
                                   },
                                   [] {
                                       std::string lead = moves(read_size - 300, "\n");
                                       return lead + padded("X1", 250) + "Y3\n" + moves(9000, "\n");
                                   }}),
    case_name<SameFileCase>);

// --- Replies that stop short -------------------------------------------------

struct CutCase {
    const char* name;
    const char* replies; // standard input closes after them
    std::string asked;   // the dialogue as far as it got, UTF-8
};

class HostileRepliesCut : public ::testing::TestWithParam<CutCase> {};

// Nobody answered the last question: nothing is converted, no file is left
// under the output's name or beside it, and the file of an earlier run
// stays exactly as it was.
TEST_P(HostileRepliesCut, EndTheRunWithoutAFile)
{
    const CutCase& c = GetParam();
    for (const bool earlier : {false, true}) {
        ScratchDir dir;
        dir.write("P.TXT", "X100\n");
        const std::string earlier_file = cl_opening("T1", "0.00,0.00,0.00") + "      GOTO/9.00,0.00,0.00\r\n" + cl_end;
        if (earlier) dir.write("P_t.dat", earlier_file);
        BinaryRun run = run_binary(dir.path, c.replies);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.console, cp866(c.asked) + cp866(" Ввод прерван: нет ответа на вопрос!\n"));
        if (earlier) {
            EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"}));
            EXPECT_EQ(dir.read("P_t.dat"), earlier_file);
        } else {
            EXPECT_EQ(dir.names(), std::vector<std::string>{"P.TXT"});
        }
    }
}

const std::string asked_name = asks_input_name;
const std::string asked_controller = asked_name + asks_controller;
const std::string asked_tool = asked_controller + asks_tool;
const std::string asked_start = asked_tool + asks_start_point;
const std::string asked_x = asked_start + "x=";
const std::string asked_y = asked_start + "x=y=";
const std::string asked_z = asked_start + "x=y=z=";

INSTANTIATE_TEST_SUITE_P(Dialogue, HostileRepliesCut,
                         ::testing::Values(CutCase{"before_the_input_name", "", asked_name},
                                           CutCase{"before_the_input_name_after_blanks", " \n\t\n", asked_name},
                                           CutCase{"before_the_controller", "P.TXT\n", asked_controller},
                                           CutCase{"before_the_tool", "P.TXT 2\n", asked_tool},
                                           CutCase{"before_x", "P.TXT 2 T5", asked_x.c_str()},
                                           CutCase{"before_y", "P.TXT 2 T5 -5", asked_y.c_str()},
                                           CutCase{"before_z", "P.TXT 2 T5\n-5\n2\n", asked_z.c_str()}),
                         case_name<CutCase>);

TEST(HostileFiles, DiskFullInTheMiddleOfALongRunIsReported)
{
    // Some two megabytes of statements: the disk refuses the first 64 KiB
    // handed over, long before the end of the program.
    if (!full_device_available(NC2CL_BINARY))
        GTEST_SKIP() << "no device node of the test's own: no mount namespace for it here, or wine's server outside it";
    ScratchDir dir;
    dir.write("PART1.TXT", moves(1 << 20, "\n"));
    std::filesystem::create_symlink(full_device_in(dir), dir.path / "PART1_t.dat");
    const CommandRun run = run_with_full_device(dir, NC2CL_BINARY, {}, "PART1.TXT " + replies_h55);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, dialogue_prompts() + cp866("Не может записать выходной файл !\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "PART1_t.dat"));
}

TEST(HostileFiles, OutputNameThroughAMissingDirectory)
{
    // Wine shows a Windows program no Unix link that leads nowhere: the name
    // looks free there, and a new file takes it.
    if (testing_windows_build()) GTEST_SKIP() << "a dangling Unix link is invisible under wine";
    // "NC/OLD.PART" gives "NC/OLD_t.dat", in a directory that does not exist.
    ScratchDir dir;
    std::filesystem::create_directory(dir.path / "NC");
    dir.write("NC/OLD.PART", "X100\n");
    std::filesystem::create_symlink(dir.path / "gone" / "file", dir.path / "NC" / "OLD_t.dat");
    BinaryRun run = run_binary(dir.path, "NC/OLD.PART " + replies_h55);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\nНе может записать выходной файл !\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "gone"));
}

// --- In-process runs: repeated, and with a part program whose read fails ------

// Pieces of 1000 bytes, so that a failure can come after a partial read.
// `record`, when given, receives what the run did with its files.
Conversion run_in_process(const std::string& program, const std::string& replies,
                          std::size_t fail_after = std::string::npos, bool close_fails = false,
                          MemoryFiles* record = nullptr)
{
    MemoryFiles files;
    files.program = program;
    files.read_piece = 1000;
    files.fail_at = fail_after;
    files.close_fails = close_fails;
    MemoryRun run = run_in_memory(files, "PART1.TXT " + replies + "\n");
    if (record != nullptr) *record = files;
    return {run.exit_status, run.console, files.output};
}

std::string pocket_program()
{
    std::string program;
    for (int i = 0; i < 200; ++i) {
        program += "N10 G17 G01 X1000 Y500 F512\nG03 X1000 Y1000 J1000\nG02 X500 Y-500 J500 F250\n"
                   "G04 X200\nG02 X0 Y0 I500\nG18 G03 X100 Z100 I50\nG17 G01 X-2500 Y-1000 Z-1\n";
    }
    return program;
}

TEST(HostileInProcess, RepeatedRunsMatchTheBinary)
{
    const std::string program = pocket_program();
    Conversion binary = convert(program, replies_h33);
    ASSERT_EQ(binary.exit_status, 3);
    ASSERT_NE(binary.console, completed_console("PART1_t.dat")); // the program has its messages
    for (int round = 0; round < 3; ++round) {
        Conversion run = run_in_process(program, replies_h33);
        EXPECT_EQ(run.exit_status, 3) << round;
        EXPECT_EQ(run.console, binary.console) << round;
        EXPECT_EQ(run.file, binary.file) << round;
    }
}

struct ReadErrorCase {
    const char* name;
    std::size_t fail_after;
};

class HostileReadError : public ::testing::TestWithParam<ReadErrorCase> {};

std::string numbered_moves()
{
    std::string program;
    for (int i = 0; program.size() < 80000; ++i) {
        program += 'X';
        program += static_cast<char>('1' + i % 9);
        program += '\n';
    }
    return program;
}

// The run stops with the message and without FINI, and gives its file up:
// nothing takes the output's name. What it wrote before is the beginning of
// the whole conversion, short of the block read ahead.
TEST_P(HostileReadError, StopsWithoutFini)
{
    const ReadErrorCase& c = GetParam();
    const std::string program = numbered_moves();
    const std::size_t fail_after = c.fail_after == std::string::npos ? program.size() : c.fail_after;
    MemoryFiles record;
    Conversion run = run_in_process(program, replies_h55, fail_after, false, &record);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_TRUE(record.output_given_up);
    EXPECT_FALSE(record.output_kept);
    EXPECT_EQ(run.console, dialogue_prompts() + cp866("Ошибка чтения входного файла!\n"));
    EXPECT_EQ(cl_syntax_fault(run.file, ClEnding::abandoned), "");
    EXPECT_EQ(run.file.find("FINI"), std::string::npos);

    Conversion whole = run_in_process(program, replies_h55);
    ASSERT_EQ(whole.exit_status, 0);
    EXPECT_EQ(whole.file.substr(0, run.file.size()), run.file);
    const std::size_t complete_lines =
        static_cast<std::size_t>(std::count(program.begin(), program.begin() + fail_after, '\n'));
    EXPECT_GE(statements(run.file, "      GOTO/").size() + 1, complete_lines);
}

INSTANTIATE_TEST_SUITE_P(Reads, HostileReadError,
                         ::testing::Values(ReadErrorCase{"at_the_first_byte", 0},
                                           ReadErrorCase{"inside_the_first_line", 1},
                                           ReadErrorCase{"right_after_a_line_end", 3000},
                                           ReadErrorCase{"inside_a_line", 3001},
                                           ReadErrorCase{"inside_the_second_read", 70001},
                                           ReadErrorCase{"after_the_last_byte", std::string::npos}),
                         case_name<ReadErrorCase>);

// A file system may report a lost write only when the file is closed
// (a network share, a full quota): that is a failed write too.
TEST(HostileInProcess, FailingCloseIsReportedLikeAFailedWrite)
{
    MemoryFiles record;
    Conversion run = run_in_process("X100\nY100\n", replies_h55, std::string::npos, true, &record);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, dialogue_prompts() + cp866("Не может записать выходной файл !\n"));
    EXPECT_TRUE(record.output_given_up);
    EXPECT_FALSE(record.output_kept);
}

// A complete file that cannot take its name (the directory turned read-only,
// the name taken by a directory meanwhile) is no file written.
TEST(HostileInProcess, AFileThatCannotTakeItsNameIsAFailedWrite)
{
    MemoryFiles files;
    files.program = "X100\nY100\n";
    files.rename_fails = true;
    MemoryRun run = run_in_memory(files, "PART1.TXT " + replies_h55 + "\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, dialogue_prompts() + cp866("Не может записать выходной файл !\n"));
    EXPECT_TRUE(files.output_closed);
    EXPECT_FALSE(files.output_kept);
}

// An output name that leads to the part program is refused before any file
// is made or anything is read.
TEST(HostileInProcess, AnOutputThatIsTheInputIsRefusedFirst)
{
    MemoryFiles files;
    files.program = "X100\nY100\n";
    files.output_is_input = true;
    MemoryRun run = run_in_memory(files, "PART1.TXT " + replies_h55 + "\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n Выходной файл совпадает с входным!\n"));
    EXPECT_EQ(files.output_opens, 0);
    EXPECT_EQ(files.program_read, 0u);
    EXPECT_TRUE(files.program_closed);
}

TEST(HostileInProcess, FailingReadAfterACtrlZIsNeverReached)
{
    // The text ends at the Ctrl-Z: the read that would fail is not needed.
    const std::string program = "X100\nY100\n\x1AY500\n";
    Conversion run = run_in_process(program, replies_h55, program.size());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, completed_console("PART1_t.dat"));
    EXPECT_EQ(run.file, cl_opening("T5", "0.00,0.00,0.00") +
                            "      GOTO/1.00,0.00,0.00\r\n      GOTO/1.00,1.00,0.00\r\n" + cl_end);
}

} // namespace

// A check made from its request alone, as any caller makes it: the file, the
// part program's bytes, the settings, and the summary when it was made
// before. A fault found before any reading went to the file's end is the
// file's own, told as its summary tells it; one found after a reading went
// there (the summary made before the check) means the file changed while it
// was read, and is told at its place, NAME:LINE:, as every message of the
// checkers points at a line.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "clfile/cl_reader.h"
#include "clview/check_program.h"
#include "clview/summary.h"
#include "record/conversion_state.h"
#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

constexpr const char* program = "G1 X10 Y20 F512\nG1 X-10\n";

// The file of `program` under H55, tool T5, from 0,0,0.
constexpr const char* file_of_program = "3 3##\r\n      TOOLNO/T5\r\n      FROM/0.00,0.00,0.00\r\n"
                                        "      FEDRAT/512.0\r\n      GOTO/0.10,0.20,0.00\r\n"
                                        "      GOTO/0.00,0.20,0.00\r\n      FINI";

// Line 5 cut to two numbers.
constexpr const char* damaged_file = "3 3##\r\n      TOOLNO/T5\r\n      FROM/0.00,0.00,0.00\r\n"
                                     "      FEDRAT/512.0\r\n      GOTO/0.10,0.20\r\n"
                                     "      GOTO/0.00,0.20,0.00\r\n      FINI";

ClSummary summary_of(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    auto reader = std::make_unique<ClReader>();
    cl_reader_attach(*reader, file);
    auto draft = std::make_unique<SummaryDraft>();
    summary_begin(*draft);
    ClStatement statement{};
    ClReadError error{};
    while (cl_read_next(*reader, statement, error) == ClNext::statement) summary_take(*draft, statement, reader->line);
    std::fclose(file);
    return summary_end(*draft);
}

// How the check is given its program.
enum class Given {
    file,    // read from P.TXT
    bytes,   // its bytes in the request: P.TXT holds another program
    missing, // no P.TXT, no bytes
};

struct RequestCase {
    const char* name;
    int controller;
    bool summed_before; // the summary of the sound file made before the check
    bool damaged;       // the file the check reads has the fault on line 5
    Given program;
};

class CheckRequestOf : public ::testing::TestWithParam<RequestCase> {};

TEST_P(CheckRequestOf, TellsTheFileTheCheckRead)
{
    const RequestCase& c = GetParam();
    ScratchDir dir;
    const std::string path = (dir.path / "F_t.dat").string();
    dir.write("F_t.dat", file_of_program);
    const ClSummary before = summary_of(path);
    if (c.damaged) dir.write("F_t.dat", damaged_file);

    const CheckSettings settings{c.controller, "T5", 0, 0, 0, true};
    if (c.program != Given::missing) dir.write("P.TXT", c.program == Given::bytes ? "G1 X99\n" : program);
    const std::string bytes = program;
    const std::string program_path = (dir.path / "P.TXT").string();
    const CheckRequest request{
        path, program_path, c.program == Given::bytes ? &bytes : nullptr, settings, c.summed_before ? &before : nullptr,
        false};
    const CheckOutcome outcome = check_program(request);

    if (c.program == Given::missing) {
        ASSERT_EQ(outcome.end, CheckEnd::program_unread);
        EXPECT_EQ(outcome.error, "cannot open the part program " + program_path + ": No such file or directory");
        return;
    }
    if (!c.damaged) {
        ASSERT_EQ(outcome.end, CheckEnd::made) << outcome.error;
        EXPECT_TRUE(outcome.check.matches);
        EXPECT_EQ(outcome.check.controller_note,
                  c.controller == controller_inferred ? "H55 (inferred from the file)" : "H55 (given)");
        EXPECT_EQ(outcome.check.blocks, 2u);
        // Summed up by the check itself only when it was not before.
        EXPECT_EQ(statement_count(outcome.summary), c.summed_before ? 0u : 7u);
        return;
    }
    if (c.summed_before) {
        ASSERT_EQ(outcome.end, CheckEnd::failed);
        EXPECT_EQ(outcome.error,
                  path + " changed while it was read: " + path + ":5: GOTO/ takes three numbers x,y,z with 2 decimals");
        return;
    }
    ASSERT_EQ(outcome.end, CheckEnd::file_refused) << outcome.error;
    EXPECT_EQ(outcome.fault.line, 5u);
    EXPECT_EQ(outcome.fault.message, "GOTO/ takes three numbers x,y,z with 2 decimals");
    EXPECT_EQ(outcome.fault.excerpt, "      GOTO/0.10,0.20");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CheckRequestOf,
    ::testing::Values(
        RequestCase{"sound_file_summed_up_by_the_check", controller_inferred, false, false, Given::file},
        RequestCase{"sound_file_program_bytes_given", controller_inferred, false, false, Given::bytes},
        RequestCase{"sound_file_program_bytes_given_controller_given", controller_h55, false, false, Given::bytes},
        RequestCase{"sound_file_summed_up_before", controller_inferred, true, false, Given::file},
        RequestCase{"sound_file_controller_given", controller_h55, false, false, Given::file},
        RequestCase{"fault_found_by_the_check", controller_inferred, false, true, Given::file},
        RequestCase{"fault_found_by_the_check_controller_given", controller_h33, false, true, Given::bytes},
        RequestCase{"file_changed_after_its_summary", controller_inferred, true, true, Given::bytes},
        RequestCase{"file_changed_after_its_summary_controller_given", controller_h55, true, true, Given::file},
        RequestCase{"no_program", controller_inferred, false, false, Given::missing},
        RequestCase{"no_program_controller_given", controller_h33, false, false, Given::missing}),
    case_name<RequestCase>);

} // namespace

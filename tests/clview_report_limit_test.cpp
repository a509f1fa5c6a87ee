// A part program whose every block is reported: clview lists the first
// blocks of each kind and counts the rest, so that its memory stays flat
// whatever the program's size; the counts, the status and the picture's
// subtitle still tell every block.
#include <gtest/gtest.h>

#include <string>

#include "support/clview_run.h"
#include "support/run_binary.h"

namespace {

// `blocks` blocks, each an arc that ends off its circle and has a word
// read otherwise (Y twice).
std::string reported_blocks(int blocks)
{
    std::string program;
    for (int i = 0; i < blocks; ++i) program += "G03 X-500 Y500 I500 J7 Y500\n";
    return program;
}

struct LimitCase {
    const char* name;
    int blocks;
    const char* arcs_line;  // the arc check's first line
    const char* arcs_rest;  // the line after the listed arc blocks, if any
    const char* words_line; // the word check's first line
    const char* words_rest; // the line after the listed word blocks, if any
    std::size_t listed;     // blocks listed in each
};

class ClviewReportLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ClviewReportLimit, ListsTheFirstThousandOfEachKindAndCountsTheRest)
{
    const LimitCase& c = GetParam();
    ScratchDir dir;
    convert(dir, reported_blocks(c.blocks), "2 T1 0 0 0");
    const ViewRun run = run_clview(dir.path, {"--svg", "P.svg", "--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string arcs = section(run.out, "Arc check:");
    EXPECT_EQ(arcs.substr(0, arcs.find('\n')), c.arcs_line);
    EXPECT_EQ(count_of(arcs, " arc definition error: "), c.listed);
    const std::string arcs_last = arcs.substr(arcs.rfind('\n', arcs.size() - 2) + 1);
    if (*c.arcs_rest != '\0') {
        EXPECT_EQ(arcs_last, std::string(c.arcs_rest) + "\n");
    }
    EXPECT_EQ(count_of(arcs, "more reported, not listed"), *c.arcs_rest != '\0' ? 1u : 0u);

    const std::string words = from_heading(run.out, "Word check:");
    EXPECT_EQ(words.substr(0, words.find('\n')), c.words_line);
    EXPECT_EQ(count_of(words, " word read otherwise: "), c.listed);
    EXPECT_EQ(count_of(words, "more reported, not listed"), *c.words_rest != '\0' ? 1u : 0u);
    if (*c.words_rest != '\0') {
        EXPECT_NE(words.find(std::string("\n") + c.words_rest + "\n"), std::string::npos) << words;
    }

    // The picture says how many there were in all.
    const std::string picture = dir.read("P.svg");
    EXPECT_NE(picture.find(std::to_string(c.blocks) + " blocks reported, " + std::to_string(c.blocks) +
                           " blocks with words read otherwise"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ClviewReportLimit,
    ::testing::Values(LimitCase{"all_listed", 1000, "Arc check: 1000 blocks in arc mode, 1000 reported", "",
                                "Word check: 1000 blocks, 1000 reported", "", 1000},
                      LimitCase{"one_more", 1001, "Arc check: 1001 blocks in arc mode, 1001 reported",
                                "... and 1 more reported, not listed (the first 1000 are)",
                                "Word check: 1001 blocks, 1001 reported",
                                "... and 1 more reported, not listed (the first 1000 are)", 1000},
                      LimitCase{"many_more", 2500, "Arc check: 2500 blocks in arc mode, 2500 reported",
                                "... and 1500 more reported, not listed (the first 1000 are)",
                                "Word check: 2500 blocks, 2500 reported",
                                "... and 1500 more reported, not listed (the first 1000 are)", 1000}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

} // namespace

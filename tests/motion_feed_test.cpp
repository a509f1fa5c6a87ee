// Feed codes of the H33 controller, decoded by their bands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "motion/coded_feed.h"
#include "support/cp866_text.h"

namespace {

// One feed code with the exact text expected after FEDRAT/ and whether the console message must
// appear too.
struct FeedCase {
    double code;
    const char* written; // after FEDRAT/
    bool message;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a failing parameter in
// readable form.
void PrintTo(const FeedCase& c, std::ostream* os)
{
    *os << "F" << c.code << " writes FEDRAT/" << c.written << (c.message ? " and a message" : "");
}

class CodedFeed : public ::testing::TestWithParam<FeedCase> {};

TEST_P(CodedFeed, WritesTheDecodedRate)
{
    // The code goes in through a fresh state, with the console collected in a string and the CL
    // output left in its buffer, so both can be compared afterwards.
    const FeedCase& c = GetParam();
    auto state = std::make_unique<ConversionState>();
    std::string console_text;
    console_collect(state->console, &console_text, {}, nullptr);
    cl_output_attach(state->output_file, nullptr);

    write_coded_feed(*state, c.code);

    // The buffer is cut at used, so exactly the bytes written count, the CR LF end included.
    EXPECT_EQ(std::string(state->output_file.buffer, state->output_file.used),
              std::string("      FEDRAT/") + c.written + "\r\n");
    // Full equality also proves that a valid code prints nothing.
    EXPECT_EQ(console_text, c.message ? cp866("Неверно задана подача!\n") : "");
}

// The hundreds digit sets the scale of the last two: 412 gives 1.2, 512 gives 12.0, 612 gives
// 120.0 and 712 gives 1200.0. 312 means 0.12 and is written as 0.1.
INSTANTIATE_TEST_SUITE_P(
    Bands, CodedFeed,
    ::testing::Values(FeedCase{0, "0.0", false}, FeedCase{-0.0, "0.0", false}, FeedCase{512, "12.0", false},
                      FeedCase{4512, "12.0", false}, FeedCase{612, "120.0", false}, FeedCase{712, "1200.0", false},
                      FeedCase{4712, "1200.0", false}, FeedCase{799, "9900.0", false}, FeedCase{412, "1.2", false},
                      FeedCase{312, "0.1", false}, FeedCase{301, "0.0", false}, FeedCase{325, "0.3", false},
                      FeedCase{512.5, "12.5", false}, FeedCase{400, "1.0", false}, FeedCase{500, "10.0", false},
                      FeedCase{600, "100.0", false}, FeedCase{700, "1000.0", false}, FeedCase{4700, "1000.0", false},
                      FeedCase{4400, "1.0", false}, FeedCase{4412, "1.2", false}, FeedCase{4499, "9.9", false},
                      FeedCase{800, "10000.0", false}, FeedCase{4000, "330000.0", false},
                      FeedCase{4850, "15000.0", false}, FeedCase{300, "300.0", true}, FeedCase{250, "250.0", true},
                      FeedCase{-512, "-512.0", true}, FeedCase{4001, "4001.0", true}, FeedCase{4300, "4300.0", true},
                      FeedCase{0.5, "0.5", true}),
    [](const ::testing::TestParamInfo<FeedCase>& info) {
        // code_512, code_minus_512, code_512_5, code_minus_0
        char digits[32];
        // The sign is dropped here and put into the prefix by signbit, which also tells -0.0 from
        // 0.
        std::snprintf(digits, sizeof digits, "%g", std::fabs(info.param.code));
        std::string name = std::signbit(info.param.code) ? "code_minus_" : "code_";
        // Test names may not hold a point, so 512.5 becomes 512_5.
        for (const char* c = digits; *c != '\0'; ++c) name += *c == '.' ? '_' : *c;
        return name;
    });

} // namespace

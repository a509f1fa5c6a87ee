// The read-ahead of clview's check ends with its feed: a feed let go without
// feed_stop, as a check that returns early lets it go, stops and joins its
// reading thread instead of ending the process (a running std::thread that
// is destroyed calls std::terminate).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "clfile/cl_reader.h"
#include "clview/statement_feed.h"
#include "clview/summary.h"
#include "platform/cores.h"
#include "support/run_binary.h"

namespace {

// Enough statements for the thread to fill every batch and wait for one.
std::string long_file()
{
    std::string file = "3 3##\r\n      TOOLNO/T1\r\n      FROM/0.00,0.00,0.00\r\n";
    for (int i = 0; i < 20000; ++i) file += "      GOTO/" + std::to_string(i) + ".00,1.00,2.00\r\n";
    return file + "      FINI";
}

enum class Leaving { with_feed_stop, without_feed_stop, after_the_end };

// Starts a feed over the file and leaves it as `how` says; the exit status
// tells what the feed handed over: 0 when it was the file's statements and
// the feed started a thread, 2 when it started none.
[[noreturn]] void read_and_leave(const std::string& path, Leaving how)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) std::exit(1);
    {
        auto reader = std::make_unique<ClReader>();
        cl_reader_attach(*reader, file);
        auto summary = std::make_unique<SummaryDraft>();
        summary_begin(*summary);
        auto feed = std::make_unique<StatementFeed>();
        feed_start(*feed, *reader, summary.get());
        if (!feed->ahead) std::exit(2);
        ClStatement statement{};
        std::string_view text;
        ClReadError error{};
        std::size_t read = 0;
        ClNext next = ClNext::statement;
        while ((next = feed_next(*feed, statement, text, error)) == ClNext::statement) {
            if (++read == 5 && how != Leaving::after_the_end) break;
        }
        if (how == Leaving::with_feed_stop) feed_stop(*feed);
        if (how == Leaving::after_the_end && (next != ClNext::end || read != 20004)) std::exit(3);
        if (how != Leaving::after_the_end && (next != ClNext::statement || text != "      GOTO/1.00,1.00,2.00"))
            std::exit(4);
        // The feed goes first, then the reader it reads with.
    }
    std::fclose(file);
    std::exit(0);
}

std::string leaving_name(Leaving how)
{
    switch (how) {
    case Leaving::with_feed_stop: return "with_feed_stop";
    case Leaving::without_feed_stop: return "without_feed_stop";
    case Leaving::after_the_end: return "after_the_end";
    }
    return "";
}

void PrintTo(Leaving how, std::ostream* os) { *os << leaving_name(how); }

class FeedLeft : public ::testing::TestWithParam<Leaving> {};

TEST_P(FeedLeft, StopsItsReadingThread)
{
    if (platform_usable_cores() < 2) GTEST_SKIP() << "the feed starts its thread only where a second core is there";
    ScratchDir dir;
    dir.write("F_t.dat", long_file());
    const std::string path = (dir.path / "F_t.dat").string();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(read_and_leave(path, GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, FeedLeft,
                         ::testing::Values(Leaving::with_feed_stop, Leaving::without_feed_stop, Leaving::after_the_end),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return leaving_name(info.param); });

} // namespace

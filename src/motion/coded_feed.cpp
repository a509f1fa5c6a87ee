/*
 * Turns a coded F word into a rate by subtracting a band's base and scaling the rest, then writes
 * it; a code outside the bands is reported, yet still written unchanged.
 */
#include "motion/coded_feed.h"

#include "clfile/statements.h"
#include "record/block_messages.h"

namespace {

struct FeedBand {
    double base;
    double factor;
};

// Tried in this order; the first base the code exceeds strictly decides.
constexpr FeedBand high_bands[] = {{4700, 100}, {4600, 10}, {4500, 1}, {4400, 0.1}, {4300, 0.01}};
constexpr FeedBand low_bands[] = {{700, 100}, {600, 10}, {500, 1}, {400, 0.1}, {300, 0.01}};
constexpr double group_threshold = 4000;

} // namespace

bool decode_feed_code(double code, double& rate)
{
    if (code == 0) {
        rate = 0;
        return true;
    }
    // The group is chosen first because a code above 4000 also exceeds 700. Code 4650 skips 4700
    // and gives (4650 - 4600) * 10 = 500.
    const FeedBand* bands = code > group_threshold ? high_bands : low_bands;
    for (int i = 0; i < 5; ++i) {
        if (code > bands[i].base) {
            rate = (code - bands[i].base) * bands[i].factor;
            return true;
        }
    }
    // The comparison is strict, so 300 and 4300 themselves end here.
    rate = code;
    return false;
}

double write_coded_feed(ConversionState& state, double code)
{
    double rate = 0;
    if (!decode_feed_code(code, rate)) {
        report_bad_feed_code(state);
    }
    write_feed_statement(state.output_file, rate);
    return rate;
}

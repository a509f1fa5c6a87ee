/*
 * Sums up a cutter-location file while its statements arrive, keeping the running state in a draft
 * that the caller owns. summary_begin clears the draft, summary_take is then called per statement
 * in file order, and summary_end closes the sums. Moves after the start point go into a queue that
 * is measured when it is full, when another kind of statement comes, or at the end, so until then
 * the lengths, times and extent lag behind the counts. print_summary only formats a finished
 * summary.
 */
#include "clview/summary.h"

#include <algorithm>
#include <cmath>

#include "clfile/statement_texts.h"
#include "inspect/report_text.h"
#include "platform/name_display.h"

namespace {

// Only so many feed rates are listed; a program of thousands is summed up.
constexpr std::size_t listed_feeds = 12;

void take_point(ClSummary& s, double x, double y, double z)
{
    s.min_x = std::min(s.min_x, x);
    s.max_x = std::max(s.max_x, x);
    s.min_y = std::min(s.min_y, y);
    s.max_y = std::max(s.max_y, y);
    s.min_z = std::min(s.min_z, z);
    s.max_z = std::max(s.max_z, z);
}

std::string extent(double low, double high)
{
    // The difference is taken before rounding, so it can differ from the printed ends by a last
    // digit: 0.004 and 1.006 give "0.00 .. 1.01  (1.00 mm)".
    return fixed(low, 2) + " .. " + fixed(high, 2) + "  (" + fixed(high - low, 2) + " mm)";
}

// Puts the length into one of three sums, which together make up path_length. At a feed of 200, 50
// mm adds 0.25 minutes; the test for a feed above 0 also keeps the division from a zero.
void take_time(SummaryDraft& draft, double length)
{
    ClSummary& s = draft.summary;
    if (!draft.feed_given) {
        s.before_feed_length += length;
    } else if (draft.feed > 0) {
        s.timed_length += length;
        s.minutes += length / draft.feed;
    } else {
        s.without_feed_length += length;
    }
}

// "1.52 min for 160.95 mm at the FEDRAT feeds in mm/min", and the moves not timed.
std::string time_text(const ClSummary& s)
{
    std::string text =
        fixed(s.minutes, 2) + " min for " + fixed(s.timed_length, 2) + " mm at the FEDRAT feeds in mm/min";
    if (s.before_feed_length > 0)
        text += ", and " + fixed(s.before_feed_length, 2) + " mm before any FEDRAT (not timed)";
    if (s.without_feed_length > 0)
        text += ", and " + fixed(s.without_feed_length, 2) + " mm at FEDRAT 0 or less (not timed)";
    return text;
}

// The moves waiting, measured from the point before each.
void measure_waiting(SummaryDraft& draft)
{
    ClSummary& s = draft.summary;
    for (std::size_t i = 0; i < draft.waiting; ++i) {
        const double x = draft.waiting_x[i], y = draft.waiting_y[i], z = draft.waiting_z[i];
        const double length =
            std::sqrt((x - draft.last_x) * (x - draft.last_x) + (y - draft.last_y) * (y - draft.last_y) +
                      (z - draft.last_z) * (z - draft.last_z));
        s.path_length += length;
        take_time(draft, length);
        take_point(s, x, y, z);
        // The next waiting move is measured from this one: from 0, 0, 0 the points 3, 4, 0 and 3,
        // 4, 12 give 5 and 12 mm.
        draft.last_x = x;
        draft.last_y = y;
        draft.last_z = z;
    }
    // With nothing waiting the function changes nothing, so callers need not test first.
    draft.waiting = 0;
}

} // namespace

void summary_begin(SummaryDraft& draft)
{
    draft.summary = ClSummary{};
    draft.seen_feeds.clear();
    // The last point and the waiting coordinates keep their old values: they are not read before
    // `started` is set or beyond `waiting`.
    draft.started = false;
    draft.feed_given = false;
    draft.feed = 0;
    draft.waiting = 0;
}

// The reference points into the draft and shows cleared values after the next summary_begin. A
// second call adds nothing.
const ClSummary& summary_end(SummaryDraft& draft)
{
    measure_waiting(draft);
    return draft.summary;
}

void summary_take(SummaryDraft& draft, const ClStatement& statement, std::string_view text)
{
    ClSummary& s = draft.summary;
    ++s.count[static_cast<int>(statement.kind)];
    if (statement.kind == ClKind::point && draft.started) {
        ++s.moves;
        draft.waiting_x[draft.waiting] = statement.x;
        draft.waiting_y[draft.waiting] = statement.y;
        draft.waiting_z[draft.waiting] = statement.z;
        // A full queue is emptied at once, so there is always room for the next move.
        if (++draft.waiting == SummaryDraft::batch) measure_waiting(draft);
        return;
    }
    // Any other statement may change the feed the waiting moves are timed at.
    measure_waiting(draft);
    switch (statement.kind) {
    // The text must be at least as long as its keyword, here and in the cases below: substr throws
    // when it starts past the end.
    case ClKind::tool: s.tool = std::string(text.substr(tool_word.size())); break;
    case ClKind::start:
        s.start_x = statement.x;
        s.start_y = statement.y;
        s.start_z = statement.z;
        s.start_text = std::string(text.substr(start_word.size()));
        s.min_x = s.max_x = statement.x;
        s.min_y = s.max_y = statement.y;
        s.min_z = s.max_z = statement.z;
        // The jump to the FROM point itself adds no length; the next move is measured from it.
        draft.started = true;
        draft.last_x = statement.x;
        draft.last_y = statement.y;
        draft.last_z = statement.z;
        break;
    case ClKind::feed: {
        draft.feed_given = true;
        // Set only after the waiting moves were measured: 100 mm read under FEDRAT 200 stay at 0.5
        // minutes when FEDRAT 400 follows.
        draft.feed = statement.value;
        std::string feed(text.substr(feed_word.size()));
        // Feeds are compared as texts, so two spellings of one number are listed separately. The
        // set keeps its own copy, which leaves `feed` free to be moved.
        if (draft.seen_feeds.insert(feed).second) s.feeds.push_back(std::move(feed));
        break;
    }
    case ClKind::point:
        // A move before any FROM: the path starts here (the moves after it wait above).
        ++s.moves;
        take_point(s, statement.x, statement.y, statement.z);
        draft.started = true;
        draft.last_x = statement.x;
        draft.last_y = statement.y;
        draft.last_z = statement.z;
        break;
    default: break;
    }
}

std::size_t statement_count(const ClSummary& summary)
{
    std::size_t statements = 0;
    for (std::size_t n : summary.count) statements += n;
    return statements;
}

void print_summary(std::FILE* out, const std::string& name, const ClSummary& s)
{
    const auto count = [&s](ClKind kind) { return std::to_string(s.count[static_cast<int>(kind)]); };
    const std::size_t statements = statement_count(s);

    std::string feeds;
    for (std::size_t i = 0; i < s.feeds.size() && i < listed_feeds; ++i) feeds += (i == 0 ? "" : ", ") + s.feeds[i];
    // Fifteen feeds print as the first twelve, then ", ... (15 in all)".
    if (s.feeds.size() > listed_feeds) feeds += ", ... (" + std::to_string(s.feeds.size()) + " in all)";
    if (s.feeds.empty()) feeds = "none";

    std::fprintf(out, "%s: cutter-location file of %zu statements\n", shown_name(name).c_str(), statements);
    std::fprintf(out, "  statements   header %s, TOOLNO %s, FROM %s, FEDRAT %s, GOTO %s, SURFACE %s, FINI %s\n",
                 count(ClKind::header).c_str(), count(ClKind::tool).c_str(), count(ClKind::start).c_str(),
                 count(ClKind::feed).c_str(), count(ClKind::point).c_str(), count(ClKind::circle).c_str(),
                 count(ClKind::end).c_str());
    std::fprintf(out, "  tool         %s\n", s.tool.empty() ? "(no name)" : printable(s.tool).c_str());
    std::fprintf(out, "  start point  %s, %s, %s\n", fixed(s.start_x, 2).c_str(), fixed(s.start_y, 2).c_str(),
                 fixed(s.start_z, 2).c_str());
    std::fprintf(out, "  feed rates   %s\n", feeds.c_str());
    std::fprintf(out, "  path length  %s mm in %zu moves\n", fixed(s.path_length, 2).c_str(), s.moves);
    std::fprintf(out, "  time         %s\n", time_text(s).c_str());
    std::fprintf(out, "  X            %s\n", extent(s.min_x, s.max_x).c_str());
    std::fprintf(out, "  Y            %s\n", extent(s.min_y, s.max_y).c_str());
    std::fprintf(out, "  Z            %s\n", extent(s.min_z, s.max_z).c_str());
    std::fprintf(out, "  arcs         %s\n", count(ClKind::circle).c_str());
}

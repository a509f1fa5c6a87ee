#include "clview/statement_feed.h"

#include <system_error>

#include "platform/cores.h"

namespace {

// Room for the texts of a batch of ordinary statements; a batch of long
// lines grows it once.
constexpr std::size_t batch_text_room = StatementBatch::capacity * 64;

ClNext read_one(StatementFeed& feed, ClStatement& statement, ClReadError& error)
{
    const ClNext next = cl_read_next(*feed.reader, statement, error);
    if (next == ClNext::statement && feed.summary != nullptr) summary_take(*feed.summary, statement, feed.reader->line);
    return next;
}

// Reads statements into `b` until it is full or the reading stops.
void fill(StatementFeed& feed, StatementBatch& b)
{
    b.count = 0;
    b.text.clear();
    b.last = false;
    while (b.count < StatementBatch::capacity) {
        // Read in its place: a copy would read back the reader's stores at once.
        const ClNext next = read_one(feed, b.statements[b.count], b.error);
        if (next != ClNext::statement) {
            b.last = true;
            b.after = next;
            return;
        }
        b.text.append(feed.reader->line);
        b.text_end[b.count] = b.text.size();
        ++b.count;
    }
}

void read_ahead(StatementFeed* feed)
{
    for (std::size_t next_batch = 0;; next_batch = (next_batch + 1) % StatementFeed::batches) {
        {
            std::unique_lock<std::mutex> hold(feed->lock);
            feed->batch_free.wait(hold, [feed] { return feed->stop || feed->filled < StatementFeed::batches; });
            if (feed->stop) return;
        }
        // The batch is the thread's alone until it is counted as filled.
        StatementBatch& b = *feed->batch[next_batch];
        fill(*feed, b);
        {
            const std::lock_guard<std::mutex> hold(feed->lock);
            ++feed->filled;
        }
        feed->batch_filled.notify_one();
        if (b.last) return;
    }
}

} // namespace

void feed_start(StatementFeed& feed, ClReader& reader, SummaryDraft* summary)
{
    feed.reader = &reader;
    feed.summary = summary;
    feed.filled = 0;
    feed.taking = 0;
    feed.at = 0;
    feed.stop = false;
    feed.ahead = false;
    if (platform_usable_cores() < 2) return;
    for (std::unique_ptr<StatementBatch>& b : feed.batch) {
        if (b == nullptr) b = std::make_unique<StatementBatch>();
        b->text.reserve(batch_text_room);
    }
    try {
        feed.thread = std::thread(read_ahead, &feed);
        feed.ahead = true;
    } catch (const std::system_error&) {
        // No thread to be had (a process limit): the statements are read as asked for.
    }
}

ClNext feed_next(StatementFeed& feed, ClStatement& statement, std::string_view& text, ClReadError& error)
{
    if (!feed.ahead) {
        const ClNext next = read_one(feed, statement, error);
        text = feed.reader->line;
        return next;
    }
    for (;;) {
        StatementBatch& b = *feed.batch[feed.taking];
        // The batch being read is filled: the thread counted it before this one took it.
        if (feed.at == 0) {
            std::unique_lock<std::mutex> hold(feed.lock);
            feed.batch_filled.wait(hold, [&feed] { return feed.filled > 0; });
        }
        if (feed.at < b.count) {
            const std::size_t begin = feed.at == 0 ? 0 : b.text_end[feed.at - 1];
            statement = b.statements[feed.at];
            text = std::string_view(b.text).substr(begin, b.text_end[feed.at] - begin);
            // Past its first statement the batch stays filled: the wait is
            // only for a batch not yet begun.
            ++feed.at;
            return ClNext::statement;
        }
        if (b.last) {
            // The end or the fault stays, as the reader's does.
            statement = ClStatement{};
            text = {};
            error = b.error;
            ++feed.at;
            return b.after;
        }
        // Read to its end: the batch goes back to the thread.
        {
            const std::lock_guard<std::mutex> hold(feed.lock);
            --feed.filled;
        }
        feed.batch_free.notify_one();
        feed.taking = (feed.taking + 1) % StatementFeed::batches;
        feed.at = 0;
    }
}

void feed_stop(StatementFeed& feed)
{
    if (!feed.ahead) return;
    {
        const std::lock_guard<std::mutex> hold(feed.lock);
        feed.stop = true;
    }
    feed.batch_free.notify_one();
    feed.thread.join();
    feed.ahead = false;
}

StatementFeed::~StatementFeed() { feed_stop(*this); }

// The statements of a cutter-location file handed to a check in file order,
// each with its line's text. Where the machine has a core to spare, a thread
// of its own reads the file (and sums it up) while the check converts the
// part program beside it; the check still takes the statements one at a
// time, and what it does not take is never reported. Without that core, or
// when no thread starts, the statements are read as they are asked for.
// Either way the check sees the same statements, texts and faults.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "clfile/cl_reader.h"
#include "clview/summary.h"

// A run of statements read together, and how the reading went on after them.
struct StatementBatch {
    static constexpr std::size_t capacity = 1024;
    std::size_t count;
    ClStatement statements[capacity];
    std::size_t text_end[capacity]; // where each statement's text ends in `text`
    std::string text;
    bool last;    // the reading stopped after these: `after` tells why
    ClNext after; // end or error
    ClReadError error;
};

struct StatementFeed {
    ClReader* reader;
    SummaryDraft* summary; // summed up as the statements are read; null: not
    bool ahead;            // read by the thread
    // The batches go round: the thread fills a free one, the check takes the
    // filled ones in order and gives each back when it has read it.
    static constexpr std::size_t batches = 4;
    std::unique_ptr<StatementBatch> batch[batches];
    std::size_t filled; // batches filled and not given back, from `taking` on
    std::size_t taking; // the batch the check reads
    std::size_t at;     // the next statement in it
    bool stop;          // the check wants no more
    std::mutex lock;
    std::condition_variable batch_filled, batch_free;
    std::thread thread;

    StatementFeed() = default;
    StatementFeed(const StatementFeed&) = delete;
    StatementFeed& operator=(const StatementFeed&) = delete;
    // Stops the reading thread, as feed_stop does: a check that leaves early
    // does not leave it running over a file about to close.
    ~StatementFeed();
};

// Starts handing on the statements of the file attached to `reader`.
void feed_start(StatementFeed& feed, ClReader& reader, SummaryDraft* summary);

// The next statement, its text (without its line end) in `text`, good until
// the next call, as cl_read_next gives it.
ClNext feed_next(StatementFeed& feed, ClStatement& statement, std::string_view& text, ClReadError& error);

// No more statements are wanted: the reading thread ends. The summary is
// then the check's again. Called again, or on a feed without a thread, it
// does nothing.
void feed_stop(StatementFeed& feed);

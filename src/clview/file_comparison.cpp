/*
 * Replays the part program and reads the cutter-location file in step with it, matching each
 * statement written against the next one read. replay_program calls take_piece for each piece of
 * the conversion, which judges the block and passes its statements to compare_next; the shared
 * CheckPass carries the state between calls. A CheckRun spans one or more such passes: check_run
 * opens it, run_comparison adds a pass and records a failure, and check_made closes it. The
 * summary and picture drafts are filled during these same readings, so the file needs no separate
 * pass for them.
 */
#include "clview/file_comparison.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "clfile/statement_texts.h"
#include "clview/statement_feed.h"
#include "platform/files.h"
#include "record/source_location.h"

namespace {

// The refused motions count as arc mode too, so they enter arc_blocks and are reported although no
// arc is judged for them.
bool is_arc_mode(ReplayedMotion motion)
{
    return motion == ReplayedMotion::arc || motion == ReplayedMotion::full_circle || motion == ReplayedMotion::arc_xz ||
           motion == ReplayedMotion::arc_yz;
}

std::size_t chain_points_of(const std::vector<std::string_view>& statements)
{
    std::size_t points = 0;
    for (std::string_view statement : statements) {
        if (statement.substr(0, point_word.size()) == point_word) ++points;
    }
    // The last GOTO is the arc's end point and not part of the chain: five GOTOs give 4. Zero is
    // kept apart because the unsigned subtraction would wrap round.
    return points == 0 ? 0 : points - 1;
}

// One conversion beside one more reading of the file.
struct CheckPass {
    // The pointers are borrowed: compare_with_conversion owns what they point to, or was lent it
    // by its caller, for the length of the pass.
    ProgramCheck* check;
    StatementFeed* feed;     // the file's statements, summed up on the way when the summary is made here
    std::string_view line;   // the text of the statement read last
    PictureDraft* draft;     // null: no picture
    bool stop_at_difference; // only whether the file matches counts
    bool comparing;          // no difference yet
    bool file_failed;
    ClReadError read_error;
};

ClNext read_next(CheckPass& pass, ClStatement& statement)
{
    return feed_next(*pass.feed, statement, pass.line, pass.read_error);
}

void draw(CheckPass& pass, const ClStatement& statement, const PictureMark& mark)
{
    if (pass.draft != nullptr) picture_take(*pass.draft, statement, mark);
}

// The file's next statement against the conversion's `written`.
void compare_next(CheckPass& pass, std::string_view written, const PictureMark& mark)
{
    ProgramCheck& check = *pass.check;
    ClStatement statement{};
    const ClNext next = read_next(pass, statement);
    // An error also falls through to the code below, which ends the comparing; the fault itself
    // waits in read_error until the pass is over.
    if (next == ClNext::error) pass.file_failed = true;
    if (next == ClNext::statement && pass.line == written) {
        ++check.matching_lines;
        draw(pass, statement, mark);
        return;
    }
    // Past the first difference the conversion says nothing about the file.
    pass.comparing = false;
    // Only the conversion's line is recorded when the file has ended. The texts are copied into
    // strings, since both sides are views.
    check.conversion_has_line = true;
    check.conversion_line = std::string(written);
    if (next == ClNext::statement) {
        check.file_has_line = true;
        check.file_line = pass.line;
        draw(pass, statement, {false, false, 0});
    }
}

bool take_piece(void* context, const ReplayedBlock* block, const std::vector<std::string_view>& statements)
{
    // The context is the CheckPass that compare_with_conversion put into the consumer. A null
    // block marks statements that belong to no block: they are compared all the same, with an
    // empty mark.
    CheckPass& pass = *static_cast<CheckPass*>(context);
    ProgramCheck& check = *pass.check;
    PictureMark mark{false, false, 0};
    if (block != nullptr) {
        if (is_arc_mode(block->motion)) {
            ++check.arc_blocks;
            BlockReport report{};
            bool reported = true;
            if (block->motion == ReplayedMotion::arc) {
                report.findings = check_arc(block->arc, block->start_x, block->start_y);
                report.chain_points = chain_points_of(statements);
                reported = has_findings(report.findings);
            }
            // The count is raised before the limit is tested, so reported_arcs goes on growing
            // after the list is full: the 1001st report is counted but not stored.
            if (reported && ++check.reported_arcs <= reports_kept) {
                report.block = *block;
                check.reports.push_back(std::move(report));
            }
            mark = {block->motion == ReplayedMotion::arc, reported, 0};
        }
        // A block whose words are read otherwise is drawn as a reported one.
        if (!block->word_findings.empty()) {
            if (++check.reported_words <= reports_kept) check.word_reports.push_back(*block);
            mark.reported = true;
        }
        dialect_take(check.dialect, block->line, block->column, block->dialect);
        mark.block = block->line;
    }
    // After a difference the remaining statements are skipped, but later blocks are still judged
    // above, because their findings come from the program and not from the file.
    for (std::string_view statement : statements) {
        if (!pass.comparing) break;
        compare_next(pass, statement, mark);
    }
    // False asks the replay to stop, which happens only after a difference in a pass that merely
    // has to tell whether the file matches.
    return pass.comparing || !pass.stop_at_difference;
}

} // namespace

Comparison compare_with_conversion(const CheckRequest& request, const ComparisonPass& pass)
{
    Comparison comparison{};
    // This stays the result of a pass that neither failed nor saw the file's end, as when it stops
    // at its first difference.
    comparison.end = ReadingEnd::stopped;
    ProgramCheck& check = comparison.check;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(
        platform_open_for_reading(request.file.c_str(), NameSource::command_line), std::fclose);
    if (in == nullptr) {
        comparison.end = ReadingEnd::unopened;
        comparison.error = "cannot open " + request.file;
        return comparison;
    }
    // The reader and the feed are large: they live on the heap. The feed
    // goes first, its thread stopped, then the reader, then the file.
    auto reader = std::make_unique<ClReader>();
    cl_reader_attach(*reader, in.get());
    // Each pass given a summary draft begins it afresh, so what an earlier, stopped pass left in
    // it is not counted twice.
    if (pass.summary != nullptr) summary_begin(*pass.summary);
    auto feed = std::make_unique<StatementFeed>();
    feed_start(*feed, *reader, pass.summary);
    CheckPass reading{&check, feed.get(), {}, pass.draft, pass.stop_at_difference, true, false, {}};
    const ReplayConsumer consumer{&reading, take_piece};
    ReplaySettings settings{pass.controller, request.settings.start_x, request.settings.start_y,
                            request.settings.start_z, request.settings.tool};
    const bool converted =
        replay_program(request.program, pass.program_bytes, settings, consumer, check.blocks, comparison.error);
    if (converted && reading.comparing) {
        // Every statement written matched: the file must end here.
        ClStatement statement{};
        const ClNext next = read_next(reading, statement);
        if (next == ClNext::error) reading.file_failed = true;
        if (next == ClNext::end) comparison.end = ReadingEnd::whole;
        if (next == ClNext::statement) {
            reading.comparing = false;
            check.file_has_line = true;
            check.file_line = reading.line;
            draw(reading, statement, {false, false, 0});
        }
    }
    // Evaluated after the extra read above: a surplus statement has cleared comparing and a fault
    // has set file_failed, so either one prevents a match.
    check.matches = converted && reading.comparing && !reading.file_failed;
    // A conversion stopped at its difference leaves the picture unfinished:
    // it is not wanted.
    const bool whole = reading.comparing || !pass.stop_at_difference;
    // Reads the rest of the file after a difference, for a summary or picture that must cover all
    // of it. The statements drawn here get an empty mark, since no block is known for them.
    if (converted && (pass.draft != nullptr || pass.summary != nullptr) && whole && !reading.file_failed &&
        comparison.end != ReadingEnd::whole) {
        ClStatement statement{};
        ClNext next = ClNext::statement;
        while ((next = read_next(reading, statement)) == ClNext::statement) draw(reading, statement, {false, false, 0});
        if (next == ClNext::error) reading.file_failed = true;
        if (next == ClNext::end) comparison.end = ReadingEnd::whole;
    }
    feed_stop(*feed);
    // A failed conversion takes precedence over a fault in the file, so the error from
    // replay_program is the one reported.
    if (!converted) {
        comparison.end = ReadingEnd::unconverted;
    } else if (reading.file_failed) {
        comparison.end = ReadingEnd::fault;
        comparison.fault = reading.read_error;
    }
    return comparison;
}

CheckRun check_run(const CheckRequest& request)
{
    // The run keeps a pointer to the request, which must outlive it. A summary brought by the
    // request means the file was already read to its end, so read_whole starts true and no draft
    // is made.
    CheckRun run{&request, request.program_bytes, nullptr, request.summary != nullptr, false, {}};
    if (request.summary == nullptr) run.summary = std::make_unique<SummaryDraft>();
    return run;
}

Comparison run_comparison(CheckRun& run, int controller, bool stop_at_difference, PictureDraft* draft)
{
    const CheckRequest& request = *run.request;
    // The draft is passed on until one reading reaches the file's end. If H55 stops early, H33
    // gets it again; after a whole reading it is withheld, so that the finished summary is not
    // begun anew.
    SummaryDraft* summary = run.read_whole ? nullptr : run.summary.get();
    Comparison comparison =
        compare_with_conversion(request, {controller, stop_at_difference, draft, summary, run.program_bytes});
    switch (comparison.end) {
    case ReadingEnd::whole: run.read_whole = true; break;
    case ReadingEnd::stopped: break;
    case ReadingEnd::fault:
        run.failed = true;
        // The same fault has two meanings: in a file already read to its end without one, it shows
        // that the content changed; otherwise the file is refused for it.
        if (run.read_whole) {
            run.outcome.end = CheckEnd::failed;
            run.outcome.error =
                request.file + " changed while it was read: " +
                located_message(request.file, static_cast<long>(comparison.fault.line), 1, comparison.fault.message);
        } else {
            run.outcome.end = CheckEnd::file_refused;
            run.outcome.fault = comparison.fault;
        }
        break;
    case ReadingEnd::unopened:
        run.failed = true;
        run.outcome.end = CheckEnd::failed;
        run.outcome.error = comparison.error;
        break;
    case ReadingEnd::unconverted:
        run.failed = true;
        run.outcome.end = CheckEnd::program_unread;
        run.outcome.error = comparison.error;
        break;
    }
    return comparison;
}

std::unique_ptr<PictureDraft> check_picture(const CheckRequest& request)
{
    // Null means no picture, which draw accepts. Without a summary none can be begun, whatever the
    // request asks for.
    if ((!request.picture && !request.page) || request.summary == nullptr) return nullptr;
    auto draft = std::make_unique<PictureDraft>();
    picture_begin(*draft, request.file, *request.summary, true, request.picture, request.page);
    return draft;
}

// To be called only after a comparison that did not fail. It moves the outcome out of the run, so
// the run is spent afterwards.
CheckOutcome check_made(CheckRun& run, ProgramCheck check, std::unique_ptr<PictureDraft> picture)
{
    const CheckSettings& settings = run.request->settings;
    CheckOutcome& outcome = run.outcome;
    outcome.end = CheckEnd::made;
    outcome.check = std::move(check);
    outcome.check.start_x = settings.start_x;
    outcome.check.start_y = settings.start_y;
    outcome.check.start_z = settings.start_z;
    outcome.check.start_given = settings.start_given;
    // The draft exists only when the request brought no summary; otherwise the outcome's own
    // summary stays empty.
    if (run.summary != nullptr) outcome.summary = summary_end(*run.summary);
    outcome.picture = std::move(picture);
    return std::move(outcome);
}

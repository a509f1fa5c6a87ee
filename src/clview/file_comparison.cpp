#include "clview/file_comparison.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "clfile/statement_texts.h"
#include "clview/statement_feed.h"
#include "platform/files.h"

namespace {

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
    return points == 0 ? 0 : points - 1;
}

// One conversion beside one more reading of the file.
struct CheckPass {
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
    if (next == ClNext::error) pass.file_failed = true;
    if (next == ClNext::statement && pass.line == written) {
        ++check.matching_lines;
        draw(pass, statement, mark);
        return;
    }
    // Past the first difference the conversion says nothing about the file.
    pass.comparing = false;
    check.conversion_has_line = true;
    check.conversion_line = std::string(written);
    if (next == ClNext::statement) {
        check.file_has_line = true;
        check.file_line = pass.line;
        draw(pass, statement, {false, false});
    }
}

bool take_piece(void* context, const ReplayedBlock* block, const std::vector<std::string_view>& statements)
{
    CheckPass& pass = *static_cast<CheckPass*>(context);
    ProgramCheck& check = *pass.check;
    PictureMark mark{false, false};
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
            if (reported) {
                report.block = *block;
                check.reports.push_back(std::move(report));
            }
            mark = {block->motion == ReplayedMotion::arc, reported};
        }
        // A block whose words are read otherwise is drawn as a reported one.
        if (!block->word_findings.empty()) {
            check.word_reports.push_back(*block);
            mark.reported = true;
        }
        dialect_take(check.dialect, block->line, block->column, block->dialect);
    }
    for (std::string_view statement : statements) {
        if (!pass.comparing) break;
        compare_next(pass, statement, mark);
    }
    return pass.comparing || !pass.stop_at_difference;
}

} // namespace

bool compare_with_conversion(const std::string& file, const ReplaySettings& settings, ProgramCheck& check,
                             PictureDraft* draft, bool stop_at_difference, const std::string& program,
                             const std::string* program_bytes, std::string& error, SummaryDraft* summary,
                             bool* summed_up)
{
    if (summed_up != nullptr) *summed_up = false;
    std::FILE* in = platform_open_for_reading(file.c_str(), NameSource::command_line);
    if (in == nullptr) {
        error = "cannot open " + file;
        return false;
    }
    // The reader and the feed are large: they live on the heap.
    auto reader = std::make_unique<ClReader>();
    cl_reader_attach(*reader, in);
    if (summary != nullptr) summary_begin(*summary);
    auto feed = std::make_unique<StatementFeed>();
    feed_start(*feed, *reader, summary);
    CheckPass pass{&check, feed.get(), {}, draft, stop_at_difference, true, false, {}};
    const ReplayConsumer consumer{&pass, take_piece};
    bool converted = replay_program(program, program_bytes, settings, consumer, check.blocks, error);
    if (converted && pass.comparing) {
        // Every statement written matched: the file must end here.
        ClStatement statement{};
        const ClNext next = read_next(pass, statement);
        if (next == ClNext::error) pass.file_failed = true;
        if (next == ClNext::statement) {
            pass.comparing = false;
            check.file_has_line = true;
            check.file_line = pass.line;
            draw(pass, statement, {false, false});
        }
    }
    check.matches = converted && pass.comparing && !pass.file_failed;
    // A conversion stopped at its difference leaves the picture unfinished:
    // it is not wanted.
    const bool whole = pass.comparing || !stop_at_difference;
    if (converted && (draft != nullptr || summary != nullptr) && whole) {
        ClStatement statement{};
        ClNext next = ClNext::statement;
        while ((next = read_next(pass, statement)) == ClNext::statement) draw(pass, statement, {false, false});
        if (next == ClNext::error) pass.file_failed = true;
        // Read to its end without a fault: the summary is the file's.
        if (summed_up != nullptr) *summed_up = summary != nullptr && next == ClNext::end && !pass.file_failed;
    }
    feed_stop(*feed);
    std::fclose(in);
    if (converted && pass.file_failed) {
        error = file + " changed while it was read: line " + std::to_string(pass.read_error.line) + ": " +
                pass.read_error.message;
        return false;
    }
    return converted;
}

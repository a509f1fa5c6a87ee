/*
 * Converts a part program again through replay_program, walks the cutter-location file beside it,
 * then prints what came out. check_program settles the start point and the controller and runs
 * check_pass once or twice. check_pass opens the file, attaches a reader and hands take_piece to
 * the replay as its consumer, which takes the statements piece by piece. A CheckPass carries the
 * reader, the draft and the comparing flag from call to call, so the file moves on by one
 * statement for each one compared. print_check and check_found_something need a ProgramCheck that
 * check_program has filled.
 */
#include "clview/check_program.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "clfile/statement_texts.h"
#include "inspect/report_text.h"
#include "record/source_location.h"

namespace {

// Any value but 1 reads as H55, so 0, which asks for inference, has to be dealt with before the
// call, as check_program does.
const char* controller_name(int controller) { return controller == 1 ? "H33" : "H55"; }

// The start point as the operator typed it, as far as the file tells: the
// FROM numbers, rounded to single precision as the dialogue rounds a reply.
void start_from_file(const ClSummary& summary, ReplaySettings& settings)
{
    // The text has to hold three numbers with one separator between them: strtof leaves `end` on
    // the separator and end + 1 steps over it. In "1.50,2.00,30.00" the first call stops at the
    // comma after 1.50 and the second starts at 2.00.
    const char* at = summary.start_text.c_str();
    char* end = nullptr;
    settings.start_x = std::strtof(at, &end);
    settings.start_y = std::strtof(end + 1, &end);
    settings.start_z = std::strtof(end + 1, &end);
}

// The refused motions (full circle, XZ and YZ arcs) belong here too, so that take_piece counts and
// reports them.
bool is_arc_mode(ReplayedMotion motion)
{
    return motion == ReplayedMotion::arc || motion == ReplayedMotion::full_circle || motion == ReplayedMotion::arc_xz ||
           motion == ReplayedMotion::arc_yz;
}

std::size_t chain_points_of(const std::vector<std::string_view>& statements)
{
    // The last GOTO of an arc is its end point and no part of the chain: five GOTO statements give
    // 4 and one gives 0. A block without any also gives 0, where a plain subtraction would wrap
    // the unsigned count round.
    std::size_t points = 0;
    for (std::string_view statement : statements) {
        if (statement.substr(0, point_word.size()) == point_word) ++points;
    }
    return points == 0 ? 0 : points - 1;
}

// One conversion beside one more reading of the file.
struct CheckPass {
    ProgramCheck* check;
    ClReader* reader;
    PictureDraft* draft;     // null: no picture
    bool stop_at_difference; // only whether the file matches counts
    bool comparing;          // no difference yet
    bool file_failed;
    ClReadError read_error;
};

void draw(CheckPass& pass, const ClStatement& statement, const PictureMark& mark)
{
    if (pass.draft != nullptr) picture_take(*pass.draft, statement, mark);
}

// The file's next statement against the conversion's `written`.
void compare_next(CheckPass& pass, std::string_view written, const PictureMark& mark)
{
    ProgramCheck& check = *pass.check;
    ClStatement statement{};
    const ClNext next = cl_read_next(*pass.reader, statement, pass.read_error);
    // A read error goes on into the mismatch below, which ends the comparing; check_pass turns it
    // into a failure once the replay is over.
    if (next == ClNext::error) pass.file_failed = true;
    // The texts must agree character for character: 1.50 against 1.5 is already a difference,
    // though the numbers are equal.
    if (next == ClNext::statement && pass.reader->line == written) {
        ++check.matching_lines;
        draw(pass, statement, mark);
        return;
    }
    // Past the first difference the conversion says nothing about the file.
    pass.comparing = false;
    // The conversion has a line here in any case. The file has one only if a statement was read,
    // so file_has_line stays false when the file ended early.
    check.conversion_has_line = true;
    check.conversion_line = std::string(written);
    if (next == ClNext::statement) {
        check.file_has_line = true;
        check.file_line = pass.reader->line;
        // The differing statement has already been taken from the reader, so it must be drawn now
        // or the picture would miss it. It gets no marks, as the block may not be the one that
        // produced it.
        draw(pass, statement, {false, false});
    }
}

// Takes one block with its statements, or a null block for statements that belong to none. The
// block is judged whether or not the file still agrees, so the arc and word findings go on past a
// difference for as long as the replay does.
bool take_piece(void* context, const ReplayedBlock* block, const std::vector<std::string_view>& statements)
{
    CheckPass& pass = *static_cast<CheckPass*>(context);
    ProgramCheck& check = *pass.check;
    PictureMark mark{false, false};
    if (block != nullptr) {
        if (is_arc_mode(block->motion)) {
            ++check.arc_blocks;
            BlockReport report{};
            // A refused motion is reported without further test and keeps empty findings. Only a
            // written arc is measured, and it is reported only if check_arc found something.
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
            // The first flag says that the statements come from a written arc, the second that the
            // block is reported. Both reach the picture only with statements that match the file.
            mark = {block->motion == ReplayedMotion::arc, reported};
        }
        // Independent of the arc test above: one block can stand in both lists.
        if (!block->word_findings.empty()) check.word_reports.push_back(*block);
    }
    // The flag is tested before each statement because compare_next may clear it in the middle of
    // a block; the statements after that would be held against file lines they do not belong to.
    for (std::string_view statement : statements) {
        if (!pass.comparing) break;
        compare_next(pass, statement, mark);
    }
    // False asks the replay to stop, which only a pass that needs a plain yes or no does. The
    // others go on after a difference, so that the remaining blocks are still judged.
    return pass.comparing || !pass.stop_at_difference;
}

// One conversion under `settings.controller`, compared with the file as it
// comes; with `draft` the file is drawn to its end.
bool check_pass(const std::string& file, const ReplaySettings& settings, ProgramCheck& check, PictureDraft* draft,
                bool stop_at_difference, const std::string& program, std::string& error)
{
    // Binary mode hands over the line ends as they are stored, without the translation that text
    // mode does on Windows.
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        error = "cannot open " + file;
        return false;
    }
    // The reader is large: it lives on the heap.
    auto reader = std::make_unique<ClReader>();
    cl_reader_attach(*reader, in);
    // The pass starts out comparing and only borrows the reader and the draft: both must stay
    // alive until the last read below.
    CheckPass pass{&check, reader.get(), draft, stop_at_difference, true, false, {}};
    const ReplayConsumer consumer{&pass, take_piece};
    bool converted = replay_program(program, settings, consumer, check.blocks, error);
    if (converted && pass.comparing) {
        // Every statement written matched: the file must end here.
        ClStatement statement{};
        // One more read tells whether the file ends with the conversion. A further statement is a
        // mismatch that has a file line but no conversion line.
        const ClNext next = cl_read_next(*reader, statement, pass.read_error);
        if (next == ClNext::error) pass.file_failed = true;
        if (next == ClNext::statement) {
            pass.comparing = false;
            check.file_has_line = true;
            check.file_line = reader->line;
            draw(pass, statement, {false, false});
        }
    }
    // A match needs all three: a conversion that ran through, no difference up to the end of the
    // file, and no read fault.
    check.matches = converted && pass.comparing && !pass.file_failed;
    // After a difference the replay takes nothing more from the reader, so the rest of the file is
    // drawn here, unmarked. Without a draft the rest stays unread.
    if (converted && draft != nullptr) {
        ClStatement statement{};
        ClNext next = ClNext::statement;
        while ((next = cl_read_next(*reader, statement, pass.read_error)) == ClNext::statement) {
            draw(pass, statement, {false, false});
        }
        if (next == ClNext::error) pass.file_failed = true;
    }
    std::fclose(in);
    // The read fault becomes the error only if the conversion went through; a failed conversion
    // returns with the error passed to replay_program.
    if (converted && pass.file_failed) {
        error = file + " changed while it was read: line " + std::to_string(pass.read_error.line) + ": " +
                pass.read_error.message;
        return false;
    }
    return converted;
}

std::string location(const std::string& program, const ReplayedBlock& block)
{
    return source_location(printable(program), static_cast<long>(block.line), static_cast<long>(block.column));
}

void print_arc_findings(std::FILE* out, const ReplayedBlock& block, const BlockReport& report)
{
    const ArcFindings& f = report.findings;
    const ArcGeometry& arc = block.arc;
    // Without a centre there is no circle to measure against, so the lines below, which all speak
    // of one, are left out.
    if (f.without_centre) {
        std::fprintf(out, "    no I and J: the circle has radius 0 and the arc is written as one straight move\n");
        return;
    }
    if (f.off_circle) {
        std::fprintf(out, "    end point %s mm off the circle: %s mm from the centre, the radius is %s\n",
                     fixed(f.off_by, 2).c_str(), fixed(f.end_distance, 2).c_str(), fixed(arc.radius, 2).c_str());
    }
    // Independent of the finding above: an arc can be off its circle and stop short as well, and
    // then prints both lines.
    if (f.stops_short) {
        std::string why;
        // The order matters when both hold: a bounded chain is named as the reason even if the end
        // point also lies outside the quadrant.
        if (arc.chain_bounded) {
            why = "no chain is written for a radius this size";
        } else if (f.outside_quadrant) {
            why = "end point outside the quadrant of the start (at " + fixed(f.end_degrees, 1) +
                  " degrees; the chain runs to " + fixed(f.chain_end_degrees, 1) + ")";
        } else {
            why = "the chain stops short";
        }
        std::fprintf(out,
                     "    %s: the chain covers %s of the %s degrees, the other %s degrees are one chord, up to %s mm "
                     "off the arc\n",
                     why.c_str(), fixed(f.covered_degrees, 1).c_str(), fixed(f.sweep_degrees, 1).c_str(),
                     fixed(f.lost_degrees, 1).c_str(), fixed(f.chord_deviation, 2).c_str());
    }
    std::fprintf(out, "    circle   centre %s,%s, radius %s, %s; chain of %zu %s\n", fixed(arc.centre_x, 2).c_str(),
                 fixed(arc.centre_y, 2).c_str(), fixed(arc.radius, 2).c_str(),
                 arc.clockwise ? "clockwise (G02)" : "counter-clockwise (G03)", report.chain_points,
                 report.chain_points == 1 ? "point" : "points");
    // The same condition under which the quadrant was named as the reason above. Where the radius
    // kept the chain from being written, the hint is left out.
    if (f.stops_short && f.outside_quadrant && !arc.chain_bounded) {
        std::fprintf(out, "    ncsplit splits it into one block per quadrant of its circle\n");
    }
}

void print_report(std::FILE* out, const std::string& program, const BlockReport& report)
{
    const ReplayedBlock& block = report.block;
    const std::string where = location(program, block);
    const std::string text = printable(block.text);
    switch (block.motion) {
    case ReplayedMotion::full_circle:
        std::fprintf(out, "%s block refused: %s\n", where.c_str(), text.c_str());
        std::fprintf(out, "    full circle: both X and Y increments are zero in arc mode; nothing is written for it\n");
        break;
    case ReplayedMotion::arc_xz:
    case ReplayedMotion::arc_yz:
        std::fprintf(out, "%s block refused: %s\n", where.c_str(), text.c_str());
        std::fprintf(
            out,
            "    arc in the %s plane (%s): nothing is written for it, and the converter warns that the file must not be used\n",
            block.motion == ReplayedMotion::arc_xz ? "XZ" : "YZ",
            block.motion == ReplayedMotion::arc_xz ? "G18" : "G19");
        break;
    // Only written arcs arrive here: take_piece makes reports for arc modes alone, and the three
    // refused ones have their cases above.
    default:
        std::fprintf(out, "%s arc definition error: %s\n", where.c_str(), text.c_str());
        print_arc_findings(out, block, report);
        break;
    }
}

} // namespace

// The result tells whether the check could be carried out, not whether the file matched: a
// mismatch also returns true, with check.matches false. False comes with the reason in `error`,
// and `check` is then only partly filled.
bool check_program(const std::string& file, const ClSummary& summary, const CheckSettings& settings,
                   ProgramCheck& check, PictureDraft* draft, std::string& error)
{
    // The passes only add to the counters and lists, so whatever an earlier check left must go
    // first.
    check = ProgramCheck{};
    ReplaySettings replay_settings{};
    replay_settings.tool = summary.tool;
    if (settings.start_given) {
        replay_settings.start_x = settings.start_x;
        replay_settings.start_y = settings.start_y;
        replay_settings.start_z = settings.start_z;
    } else {
        start_from_file(summary, replay_settings);
    }
    // Has to run last on each successful path: the H55 result may replace `check` as a whole, and
    // it carries no start point of its own.
    const auto settle = [&](ProgramCheck& c) {
        c.start_x = replay_settings.start_x;
        c.start_y = replay_settings.start_y;
        c.start_z = replay_settings.start_z;
        c.start_given = settings.start_given;
    };

    if (settings.controller != 0) {
        replay_settings.controller = settings.controller;
        if (!check_pass(file, replay_settings, check, draft, false, settings.program, error)) return false;
        settle(check);
        check.controller = settings.controller;
        check.controller_note = std::string(controller_name(settings.controller)) + " (given)";
        return true;
    }
    // The controller only decides the feed statements: a file is tried
    // against both, and the one that gives it (or comes closer) is taken.
    // When H33 gives the file, H55 only has to tell whether it does too, and
    // stops at its first difference.
    std::unique_ptr<PictureDraft> h55_draft;
    // The copy is taken before the H33 pass draws, so that both conversions draw on from the same
    // beginning.
    if (draft != nullptr) h55_draft = std::make_unique<PictureDraft>(*draft);
    replay_settings.controller = 1;
    if (!check_pass(file, replay_settings, check, draft, false, settings.program, error)) return false;
    const bool h33_gives = check.matches;
    ProgramCheck h55{};
    replay_settings.controller = 2;
    // H55 collects into a ProgramCheck of its own, so the H33 result stays whole until the two are
    // weighed. If H33 gives the file, the caller's draft already holds the picture and none is
    // drawn here.
    if (!check_pass(file, replay_settings, h55, h33_gives ? nullptr : h55_draft.get(), h33_gives, settings.program,
                    error)) {
        return false;
    }
    const bool h55_gives = h55.matches;
    check.controller = 1;
    if (h33_gives && h55_gives) {
        check.controller_note = "H33 or H55 (both give this file)";
    } else if (h33_gives) {
        check.controller_note = "H33 (inferred from the file)";
    } else if (h55_gives || h55.matching_lines > check.matching_lines) {
        // Reached when H55 alone gives the file or has more matching lines: 121 against 120 is
        // enough, while a tie stays with H33. Result, controller number and picture must change
        // over together, or the picture would carry the marks of the other conversion.
        check = std::move(h55);
        check.controller = 2;
        if (draft != nullptr) *draft = std::move(*h55_draft);
        check.controller_note =
            h55_gives ? "H55 (inferred from the file)" : "H55 (neither controller gives this file; H55 comes closer)";
    } else {
        check.controller_note = "H33 (neither controller gives this file; H33 comes closer)";
    }
    settle(check);
    return true;
}

void print_check(std::FILE* out, const std::string& program, std::size_t statements, const ProgramCheck& check)
{
    std::fprintf(out, "\nPart program %s, controller %s, start point %s,%s,%s %s\n", printable(program).c_str(),
                 check.controller_note.c_str(), fixed(check.start_x, 2).c_str(), fixed(check.start_y, 2).c_str(),
                 fixed(check.start_z, 2).c_str(), check.start_given ? "(given)" : "(from FROM)");
    if (check.matches) {
        std::fprintf(out, "  the file is exactly what nc2cl writes for this program: %zu statements from %zu blocks\n",
                     statements, check.blocks);
    } else {
        // Both end in FINI, and FINI stands last only: they differ before either ends.
        const std::size_t line = check.matching_lines;
        std::fprintf(out, "  MISMATCH: the file is not what nc2cl writes for this program\n");
        std::fprintf(out, "  first difference at line %zu:\n", line + 1);
        if (check.file_has_line) std::fprintf(out, "    file        %s\n", quoted_printable(check.file_line).c_str());
        if (check.conversion_has_line) {
            std::fprintf(out, "    conversion  %s\n", quoted_printable(check.conversion_line).c_str());
        }
    }

    std::fprintf(out, "\nArc check: %zu %s in arc mode, ", check.arc_blocks,
                 check.arc_blocks == 1 ? "block" : "blocks");
    if (check.reports.empty())
        std::fprintf(out, "none reported\n");
    else
        std::fprintf(out, "%zu reported\n", check.reports.size());
    for (const BlockReport& report : check.reports) print_report(out, program, report);

    const std::size_t blocks = check.blocks;
    std::fprintf(out, "\nWord check: %zu %s, ", blocks, blocks == 1 ? "block" : "blocks");
    if (check.word_reports.empty())
        std::fprintf(out, "none reported\n");
    else
        std::fprintf(out, "%zu reported\n", check.word_reports.size());
    for (const ReplayedBlock& block : check.word_reports) {
        std::fprintf(out, "%s word read otherwise: %s\n", location(program, block).c_str(),
                     printable(block.text).c_str());
        for (const std::string& finding : block.word_findings)
            std::fprintf(out, "    %s\n", printable(finding).c_str());
    }
}

bool check_found_something(const ProgramCheck& check)
{
    // A reported arc or word counts even when the file matches exactly, since the conversion
    // repeats whatever the program says.
    return !check.matches || !check.reports.empty() || !check.word_reports.empty();
}

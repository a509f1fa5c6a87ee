#include <memory>

#include "clview/check_program.h"
#include "clview/check_settings.h"
#include "clview/file_comparison.h"
#include "clview/replay.h"
#include "options/reply_text.h"
#include "record/conversion_state.h"

namespace {

const char* controller_name(int controller) { return controller == controller_h33 ? "H33" : "H55"; }

} // namespace

void start_from_file(std::string_view from, float& x, float& y, float& z)
{
    // The reader took the FROM: three numbers, which the reading takes.
    read_written_start_point(from, x, y, z);
}

bool check_program(const std::string& file, const ClSummary& summary, const CheckSettings& settings,
                   ProgramCheck& check, PictureDraft* draft, std::string& error, SummaryDraft* whole_summary,
                   bool* summed_up)
{
    check = ProgramCheck{};
    if (summed_up != nullptr) *summed_up = false;
    ReplaySettings replay_settings{};
    // The file is summed up by the first conversion that reads it to its end.
    bool summed = false;
    // When the controller is inferred, both conversions are of the program
    // as it was read once: one that arrives through a pipe is not there to
    // be read again, and a file may change in between.
    std::string program_bytes;
    const std::string* read_once = nullptr;
    const auto compare = [&](ProgramCheck& c, PictureDraft* d, bool stop) {
        bool whole = false;
        const bool done = compare_with_conversion(file, replay_settings, c, d, stop, settings.program, read_once, error,
                                                  summed ? nullptr : whole_summary, &whole);
        summed = summed || whole;
        if (summed_up != nullptr) *summed_up = summed;
        return done;
    };
    replay_settings.tool = summary.tool;
    if (settings.start_given) {
        replay_settings.start_x = settings.start_x;
        replay_settings.start_y = settings.start_y;
        replay_settings.start_z = settings.start_z;
    } else {
        start_from_file(summary.start_text, replay_settings.start_x, replay_settings.start_y, replay_settings.start_z);
    }
    const auto settle = [&](ProgramCheck& c) {
        c.start_x = replay_settings.start_x;
        c.start_y = replay_settings.start_y;
        c.start_z = replay_settings.start_z;
        c.start_given = settings.start_given;
    };

    if (settings.controller != controller_inferred) {
        replay_settings.controller = settings.controller;
        if (!compare(check, draft, false)) return false;
        settle(check);
        check.controller = settings.controller;
        check.controller_note = std::string(controller_name(settings.controller)) + " (given)";
        return true;
    }
    // The controller only decides the feed statements: a file is tried
    // against both, and the one that gives it (or comes closer) is taken.
    // H55 goes first and stops at its first difference, which a file of H33
    // shows at its first FEDRAT; only the controller that gives the file is
    // then converted to the end, and the other only as far as it differs.
    // The file is converted in full twice only when both give it, and a
    // third time when neither does and H55 comes closer.
    if (!read_part_program(settings.program, program_bytes, error)) return false;
    read_once = &program_bytes;
    std::unique_ptr<PictureDraft> h55_draft, draft_before;
    if (draft != nullptr) {
        h55_draft = std::make_unique<PictureDraft>(*draft);
        draft_before = std::make_unique<PictureDraft>(*draft);
    }
    ProgramCheck h55{};
    replay_settings.controller = controller_h55;
    if (!compare(h55, h55_draft.get(), true)) return false;
    const bool h55_gives = h55.matches;
    replay_settings.controller = controller_h33;
    // When H55 gives the file, H33 only has to tell whether it does too:
    // then the two wrote the same statements, and the checks and pictures
    // of both are the same.
    if (!compare(check, h55_gives ? nullptr : draft, h55_gives)) return false;
    const bool h33_gives = check.matches;
    if (h55_gives && draft != nullptr) *draft = std::move(*h55_draft);
    check.controller = controller_h33;
    if (h33_gives && h55_gives) {
        check.controller_note = "H33 or H55 (both give this file)";
    } else if (h33_gives) {
        check.controller_note = "H33 (inferred from the file)";
    } else if (h55_gives || h55.matching_lines > check.matching_lines) {
        if (!h55_gives) {
            // H55 stopped at its difference: its check and picture are made in full.
            if (draft != nullptr) h55_draft = std::move(draft_before);
            h55 = ProgramCheck{};
            replay_settings.controller = controller_h55;
            if (!compare(h55, h55_draft.get(), false)) return false;
        }
        check = std::move(h55);
        check.controller = controller_h55;
        if (draft != nullptr && !h55_gives) *draft = std::move(*h55_draft);
        check.controller_note =
            h55_gives ? "H55 (inferred from the file)" : "H55 (neither controller gives this file; H55 comes closer)";
    } else {
        check.controller_note = "H33 (neither controller gives this file; H33 comes closer)";
    }
    settle(check);
    return true;
}

#include <cstdlib>
#include <memory>

#include "clview/check_program.h"
#include "clview/file_comparison.h"
#include "record/conversion_state.h"

namespace {

const char* controller_name(int controller) { return controller == controller_h33 ? "H33" : "H55"; }

// The start point as the operator typed it, as far as the file tells: the
// FROM numbers, rounded to single precision as the dialogue rounds a reply.
void start_from_file(const ClSummary& summary, ReplaySettings& settings)
{
    const char* at = summary.start_text.c_str();
    char* end = nullptr;
    settings.start_x = std::strtof(at, &end);
    settings.start_y = std::strtof(end + 1, &end);
    settings.start_z = std::strtof(end + 1, &end);
}

} // namespace

bool check_program(const std::string& file, const ClSummary& summary, const CheckSettings& settings,
                   ProgramCheck& check, PictureDraft* draft, std::string& error)
{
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
    const auto settle = [&](ProgramCheck& c) {
        c.start_x = replay_settings.start_x;
        c.start_y = replay_settings.start_y;
        c.start_z = replay_settings.start_z;
        c.start_given = settings.start_given;
    };

    if (settings.controller != 0) {
        replay_settings.controller = settings.controller;
        if (!compare_with_conversion(file, replay_settings, check, draft, false, settings.program, error)) return false;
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
    if (draft != nullptr) h55_draft = std::make_unique<PictureDraft>(*draft);
    replay_settings.controller = controller_h33;
    if (!compare_with_conversion(file, replay_settings, check, draft, false, settings.program, error)) return false;
    const bool h33_gives = check.matches;
    ProgramCheck h55{};
    replay_settings.controller = controller_h55;
    if (!compare_with_conversion(file, replay_settings, h55, h33_gives ? nullptr : h55_draft.get(), h33_gives,
                                 settings.program, error)) {
        return false;
    }
    const bool h55_gives = h55.matches;
    check.controller = controller_h33;
    if (h33_gives && h55_gives) {
        check.controller_note = "H33 or H55 (both give this file)";
    } else if (h33_gives) {
        check.controller_note = "H33 (inferred from the file)";
    } else if (h55_gives || h55.matching_lines > check.matching_lines) {
        check = std::move(h55);
        check.controller = controller_h55;
        if (draft != nullptr) *draft = std::move(*h55_draft);
        check.controller_note =
            h55_gives ? "H55 (inferred from the file)" : "H55 (neither controller gives this file; H55 comes closer)";
    } else {
        check.controller_note = "H33 (neither controller gives this file; H33 comes closer)";
    }
    settle(check);
    return true;
}

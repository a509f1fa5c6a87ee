#include "clview/check_program.h"
#include "clview/file_comparison.h"
#include "record/conversion_state.h"

// The controller only decides the feed statements: a file is tried against
// both, and the one that gives it (or comes closer) is taken. H55 goes first
// and stops at its first difference, which a file of H33 shows at its first
// FEDRAT; only the controller that gives the file is then converted to the
// end, and the other only as far as it differs. The file is converted in full
// twice only when both give it, and a third time when neither does and H55
// comes closer. The program is read once for all of them. Each conversion that may be the check's draws a picture of
// its own.
CheckOutcome check_inferring_controller(const CheckRequest& request)
{
    CheckRun run = check_run(request);
    std::string program_bytes;
    if (run.program_bytes == nullptr) {
        if (!read_part_program(request.program, program_bytes, run.outcome.error)) {
            run.outcome.end = CheckEnd::program_unread;
            return std::move(run.outcome);
        }
        run.program_bytes = &program_bytes;
    }
    std::unique_ptr<PictureDraft> h55_picture = check_picture(request);
    Comparison h55 = run_comparison(run, controller_h55, true, h55_picture.get());
    if (run.failed) return std::move(run.outcome);
    const bool h55_gives = h55.check.matches;
    // When H55 gives the file, H33 only has to tell whether it does too:
    // then the two wrote the same statements, and the checks and pictures
    // of both are the same.
    std::unique_ptr<PictureDraft> h33_picture = h55_gives ? nullptr : check_picture(request);
    Comparison h33 = run_comparison(run, controller_h33, h55_gives, h33_picture.get());
    if (run.failed) return std::move(run.outcome);
    const bool h33_gives = h33.check.matches;
    ProgramCheck& check = h33.check;
    check.controller = controller_h33;
    if (h33_gives && h55_gives) {
        check.controller_note = "H33 or H55 (both give this file)";
        return check_made(run, std::move(check), std::move(h55_picture));
    }
    if (h33_gives) {
        check.controller_note = "H33 (inferred from the file)";
        return check_made(run, std::move(check), std::move(h33_picture));
    }
    if (h55_gives || h55.check.matching_lines > check.matching_lines) {
        if (!h55_gives) {
            // H55 stopped at its difference: its check and picture are made in full.
            h55_picture = check_picture(request);
            h55 = run_comparison(run, controller_h55, false, h55_picture.get());
            if (run.failed) return std::move(run.outcome);
        }
        h55.check.controller = controller_h55;
        h55.check.controller_note =
            h55_gives ? "H55 (inferred from the file)" : "H55 (neither controller gives this file; H55 comes closer)";
        return check_made(run, std::move(h55.check), std::move(h55_picture));
    }
    check.controller_note = "H33 (neither controller gives this file; H33 comes closer)";
    return check_made(run, std::move(check), std::move(h33_picture));
}

/*
 * Runs a check under one given controller, or hands it to the inferring route when none is given.
 * One comparison that does not stop at a difference fills the run, and check_made turns it into
 * the outcome.
 */
#include "clview/check_program.h"

#include "clview/file_comparison.h"
#include "record/conversion_state.h"

CheckOutcome check_program(const CheckRequest& request)
{
    if (request.settings.controller == controller_inferred) return check_inferring_controller(request);
    return check_with_controller(request, request.settings.controller);
}

CheckOutcome check_with_controller(const CheckRequest& request, int controller)
{
    CheckRun run = check_run(request);
    std::unique_ptr<PictureDraft> picture = check_picture(request);
    Comparison comparison = run_comparison(run, controller, false, picture.get());
    // run_comparison has already put the end and its error or fault into the outcome.
    if (run.failed) return std::move(run.outcome);
    comparison.check.controller = controller;
    comparison.check.controller_note = controller == controller_h33 ? "H33 (given)" : "H55 (given)";
    return check_made(run, std::move(comparison.check), std::move(picture));
}

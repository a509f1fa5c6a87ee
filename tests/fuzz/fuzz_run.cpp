/*
 * Runs one conversion against in-memory files and holds the result to a set of rules. The record
 * of file operations, the console text and the exit status are gathered first, then checked
 * against each other, so that no one of them is taken at its word. Rules common to all runs come
 * before those of the single outcome, and the first one broken prints the run and aborts.
 */
#include "fuzz/fuzz_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/memory_run.h"

void fuzz_require(bool holds, const FuzzRun& run, const std::string& what)
{
    // Callers build `what` before the call, so its text is put together even when the rule holds.
    if (holds) return;
    std::fprintf(stderr, "\nbroken rule: %s\nexit status %d, outcome %s, input name \"%s\", output name \"%s\"\n",
                 what.c_str(), run.exit_status, outcome_name(run.outcome), run.input_name.c_str(),
                 run.output_name.c_str());
    std::fprintf(stderr, "file: %zu lines, %zu GOTO, %zu SURFACE, fault \"%s\", last line \"%s\"\n", run.file.lines,
                 run.file.gotos, run.file.surfaces, run.file.fault.c_str(), run.file.line.substr(0, 200).c_str());
    std::fprintf(stderr, "console (%zu bytes), first 2000:\n", run.console.size());
    // Written by length, not as a C string: a block shown in a message may hold NUL bytes, which
    // would cut the print short.
    std::fwrite(run.console.data(), 1, run.console.size() < 2000 ? run.console.size() : 2000, stderr);
    std::fprintf(stderr, "\n");
    std::abort();
}

FuzzRun fuzz_run(std::string_view replies, const FuzzProgram& program)
{
    FuzzRun run;
    MemoryFiles record;
    record.program = program.bytes;
    record.read_piece = program.read_piece;
    // The offset equals the size, so every byte is still handed out and the next read fails. With
    // an empty program that is offset 0, the very first read.
    if (program.read_fails_at_end) record.fail_at = program.bytes.size();

    const MemoryRun memory = run_in_memory(record, replies);
    // Everything is copied into `run` ahead of the first check, because a broken rule prints `run`
    // and nothing else.
    run.exit_status = memory.exit_status;
    run.console = memory.console;
    run.input_name = record.input_name;
    run.output_name = record.output_name;
    // Only fed here: whether the file must end in FINI depends on the outcome, so the finish waits
    // for the switch below.
    cl_syntax_feed(run.file, record.output);

    std::string fault;
    bool block_messages = false;
    // The output name goes in because a closing message that names another file counts as
    // malformed.
    run.outcome = console_outcome(run.console, record.output_name, fault, &block_messages);
    fuzz_require(run.outcome != ConsoleOutcome::malformed, run, "console: " + fault);
    const bool completed = run.outcome == ConsoleOutcome::completed;
    // 3 also when a piped reply was one a terminal would refuse: named on
    // standard error, the console as it always was.
    const bool needs_a_look = block_messages || !memory.notes.empty();
    // A completed run gives 0, or 3 with a block message or a note; any other outcome gives 1,
    // even if block messages came before it.
    fuzz_require(run.exit_status == (completed ? (needs_a_look ? 3 : 0) : 1), run,
                 "exit status does not match the console and the notes");
    // The replies come from a pipe: nobody is there to press a key.
    fuzz_require(record.key_waits == 0, run, "waited for a key with the replies piped");
    // At most one, not exactly one: a run refused for its input name never gets as far as the
    // output.
    fuzz_require(record.input_opens <= 1 && record.output_opens <= 1, run, "a file opened twice");
    fuzz_require(!record.input_given || record.program_closed, run, "part program left open");
    fuzz_require(!record.output_given || record.output_closed, run, "cutter-location file left open");
    // Only a complete file takes the output's name; any other is given up.
    fuzz_require(record.output_kept == completed, run, "a file kept that is not complete, or one complete lost");
    // Together with the rule before, a file created by a run that did not complete must have been
    // given up.
    fuzz_require(!record.output_given || record.output_kept || record.output_given_up, run,
                 "a file neither kept nor given up");
    // A run that stops early leaves its file unfinished and never claims it written.
    fuzz_require(!record.output_refused || run.outcome == ConsoleOutcome::output_not_written ||
                     run.outcome == ConsoleOutcome::read_error || run.outcome == ConsoleOutcome::input_ended,
                 run, "a refused write went unreported");
    // A failed read is reported, unless a Ctrl-Z had already ended the program.
    fuzz_require(!record.read_failed || run.outcome == ConsoleOutcome::read_error ||
                     program.bytes.find('\x1A') != std::string_view::npos,
                 run, "a failed read went unreported");

    // The rules above ask that each failure be reported; these ask the reverse, that a reported
    // failure did happen.
    switch (run.outcome) {
    case ConsoleOutcome::name_too_long:
        fuzz_require(record.input_opens == 0, run, "an overlong name was opened");
        break;
    case ConsoleOutcome::input_not_found:
        fuzz_require(record.input_opens == 1 && !record.input_given && record.output_opens == 0, run,
                     "not-found message for a program that was there");
        break;
    case ConsoleOutcome::output_not_created:
        fuzz_require(record.output_opens == 1 && !record.output_given, run,
                     "not-created message for a file that was created");
        break;
    case ConsoleOutcome::input_ended:
        fuzz_require(!std::string_view(record.output).ends_with("      FINI"), run, "FINI after the end of input");
        break;
    case ConsoleOutcome::read_error:
        fuzz_require(record.read_failed, run, "read error reported without a failed read");
        // After a refused write the output may lack text, so its syntax is judged only when every
        // write was taken.
        if (!record.output_refused) {
            const std::string file_fault = cl_syntax_finish(run.file, ClEnding::abandoned);
            fuzz_require(file_fault.empty(), run, "file after a read error: " + file_fault);
        }
        break;
    case ConsoleOutcome::output_not_written:
        fuzz_require(record.output_refused, run, "write failure reported for a file written whole");
        break;
    case ConsoleOutcome::completed: {
        const std::string file_fault = cl_syntax_finish(run.file, ClEnding::complete);
        fuzz_require(file_fault.empty(), run, "file of a completed run: " + file_fault);
        break;
    }
    // Not reached, since a malformed console has already aborted above.
    case ConsoleOutcome::malformed: break;
    }
    return run;
}

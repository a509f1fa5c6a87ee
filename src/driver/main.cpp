// nc2cl: converts an NC part program of the H33 and H55 controllers into a
// cutter-location file. Without arguments everything comes from the console
// dialogue; with the dialogue's answers as options it converts whole lists
// of part programs at once; with part programs alone (dropped on it) it asks
// the answers once at the terminal and converts them all.
#include <cstdio>
#include <memory>

#include "base/out_of_memory.h"
#include "base/standard_streams.h"
#include "driver/batch_run.h"
#include "driver/command_line.h"
#include "driver/locale_hint.h"
#include "driver/run_conversion.h"
#include "options/program_answers.h"
#include "platform/arguments.h"
#include "platform/file_replacement.h"
#include "platform/terminal.h"

namespace {

ExitStatus usage_error(const CommandLine& line) { return print_usage_error(line.error); }

// Files without options: the answers asked once, every file converted with
// them, and a key awaited before the window closes. Without a terminal to
// ask at, the options are missing.
ExitStatus ask_and_convert(CommandLine line)
{
    if (!platform_is_terminal(stdin)) return usage_error(line);
    hint_locale_at_terminal();
    auto state = std::make_unique<ConversionState>();
    FileReplacement no_output; // only the answers are asked here: the files are the batch form's
    RunActions actions = system_run_actions(no_output);
    actions.recoder = platform_text_recoder(stdout, NameSource::command_line);
    if (!ask_conversion_answers(*state, stdin, stdout, actions)) return ExitStatus::failed;
    line.controller = state->controller;
    line.tool = state->tool_name;
    line.start_x = state->start_x;
    line.start_y = state->start_y;
    line.start_z = state->start_z;
    const ExitStatus status = run_batch(line);
    end_asked_run(*state, actions);
    return status;
}

ExitStatus run_form(const CommandLine& line)
{
    switch (line.form) {
    case CommandForm::dialogue: {
        hint_locale_at_terminal();
        auto state = std::make_unique<ConversionState>();
        FileReplacement output;
        return run_conversion(*state, stdin, stdout, system_run_actions(output));
    }
    case CommandForm::help: return print_help(usage_text());
    case CommandForm::version: return print_version("nc2cl");
    case CommandForm::usage_error: return usage_error(line);
    case CommandForm::convert_files: return run_batch(line);
    case CommandForm::files_to_ask_for: return ask_and_convert(line);
    }
    return ExitStatus::usage;
}

} // namespace

int main(int argc, char** argv)
{
    use_binary_standard_streams();
    const ExitStatus status = unless_memory_runs_out("nc2cl", "", {}, "the run was given up", [&] {
        const ProgramArguments arguments = platform_arguments(argc, argv);
        return run_form(parse_command_line(arguments.argc(), arguments.argv.data(), &arguments.expansions));
    });
    return process_status(with_report_written(status, "nc2cl"));
}

// nc2cl: converts an NC part program of the H33 and H55 controllers into a
// cutter-location file. Without arguments everything comes from the console
// dialogue; with the dialogue's answers as options it converts whole lists
// of part programs at once.
#include <cstdio>
#include <memory>

#include "base/standard_streams.h"
#include "driver/batch_run.h"
#include "driver/command_line.h"
#include "driver/run_conversion.h"

#ifndef NC2CL_VERSION
#define NC2CL_VERSION "unknown"
#endif

namespace {

ExitStatus run_form(const CommandLine& line)
{
    switch (line.form) {
    case CommandForm::dialogue: {
        auto state = std::make_unique<ConversionState>();
        return run_conversion(*state, stdin, stdout, system_run_actions());
    }
    case CommandForm::help: std::fputs(usage_text(), stdout); return ExitStatus::clean;
    case CommandForm::version: std::printf("nc2cl %s\n", NC2CL_VERSION); return ExitStatus::clean;
    case CommandForm::usage_error: std::fprintf(stderr, "%s\n", line.error.c_str()); return ExitStatus::usage;
    case CommandForm::convert_files: return run_batch(line);
    }
    return ExitStatus::usage;
}

} // namespace

int main(int argc, char** argv)
{
    use_binary_standard_streams();
    return process_status(run_form(parse_command_line(argc, argv)));
}

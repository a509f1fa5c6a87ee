/*
 * Binds the callbacks of a conversion run to the platform's files and terminal. The context
 * pointer carries the caller's FileReplacement from create_cl_file, which begins it, to
 * finish_cl_file, which completes or abandons it; the other callbacks ignore it.
 */
#include <cstdio>

#include "driver/run_conversion.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/key.h"
#include "platform/terminal.h"

namespace {

std::FILE* open_part_program(void*, const char* name) { return platform_open_for_reading(name, NameSource::typed); }

bool output_is_input(void*, const char* input_name, const char* output_name)
{
    // Both names must lead to existing files to match, so an output name not yet in use counts as
    // different.
    FileIdentity input{}, output{};
    return platform_file_identity(input_name, NameSource::typed, input) &&
           platform_file_identity(output_name, NameSource::typed, output) && input == output;
}

std::FILE* create_cl_file(void* context, const char* name)
{
    FileReplacement& output = *static_cast<FileReplacement*>(context);
    if (platform_begin_replacement(name, NameSource::typed, "nc2cl", output) != ReplacementStart::begun) return nullptr;
    return output.file;
}

bool finish_cl_file(void* context, bool complete)
{
    FileReplacement& output = *static_cast<FileReplacement*>(context);
    if (complete) return platform_complete_replacement(output);
    platform_abandon_replacement(output);
    // Giving up reports true; run_conversion looks at the result only after a program written in
    // full.
    return true;
}

void wait_for_key(void*) { platform_wait_for_key(); }

Cp866Text tool_in_cp866(void*, std::string_view typed, std::string& cp866)
{
    return platform_text_in_cp866(typed, NameSource::typed, cp866);
}

} // namespace

RunActions system_run_actions(FileReplacement& output)
{
    // The actions keep the address of `output`, which must outlive them.
    return {&output,
            open_part_program,
            output_is_input,
            create_cl_file,
            finish_cl_file,
            wait_for_key,
            platform_is_terminal(stdin),
            platform_text_recoder(stdout, NameSource::typed),
            stderr,
            tool_in_cp866};
}

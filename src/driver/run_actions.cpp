#include <cstdio>

#include "driver/run_conversion.h"
#include "platform/files.h"
#include "platform/key.h"
#include "platform/terminal.h"

namespace {

std::FILE* open_part_program(void*, const char* name) { return platform_open_for_reading(name, NameSource::typed); }

std::FILE* create_cl_file(void*, const char* name) { return platform_create_for_writing(name, NameSource::typed); }

void wait_for_key(void*) { platform_wait_for_key(); }

Cp866Text tool_in_cp866(void*, std::string_view typed, std::string& cp866)
{
    return platform_text_in_cp866(typed, NameSource::typed, cp866);
}

} // namespace

RunActions system_run_actions()
{
    return {nullptr,
            open_part_program,
            create_cl_file,
            wait_for_key,
            platform_is_terminal(stdin),
            platform_text_recoder(stdout, NameSource::typed),
            stderr,
            tool_in_cp866};
}

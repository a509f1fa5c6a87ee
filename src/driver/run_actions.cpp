#include <cstdio>

#include "driver/platform.h"
#include "driver/run_conversion.h"

namespace {

std::FILE* open_part_program(void*, const char* name) { return platform_open_part_program(name, NameSource::typed); }

std::FILE* create_cl_file(void*, const char* name) { return platform_create_cl_file(name, NameSource::typed); }

void wait_for_key(void*) { platform_wait_for_key(); }

} // namespace

RunActions system_run_actions()
{
    return {nullptr,      open_part_program,           create_cl_file,
            wait_for_key, platform_is_terminal(stdin), platform_text_recoder(stdout, NameSource::typed)};
}

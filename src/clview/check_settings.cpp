#include "clview/check_settings.h"

#include "options/reply_text.h"

void start_from_file(std::string_view from, float& x, float& y, float& z)
{
    // The reader took the FROM: three numbers, which the reading takes.
    read_written_start_point(from, x, y, z);
}

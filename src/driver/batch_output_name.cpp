/*
 * Builds an output path from the directory part, the file's own name up to its first dot, and the
 * suffix.
 */
#include "driver/batch_output_name.h"

#include <string_view>

#include "record/conversion_state.h"

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

} // namespace

BatchOutputName batch_output_name(const std::string& input_name, const std::string& output_dir, std::string_view suffix)
{
    std::size_t own_start = input_name.size();
    while (own_start > 0 && !is_separator(input_name[own_start - 1])) --own_start;
    const std::string_view own = std::string_view(input_name).substr(own_start);
    if (own.empty() || own.front() == '.') return {OutputNaming::no_own_name, {}};

    std::string name;
    if (output_dir.empty()) {
        name = input_name.substr(0, own_start);
    } else {
        name = output_dir;
        if (!is_separator(name.back())) name += '/';
    }
    // With no output_dir, ../many/part.v2.nc gives ../many/part_t.dat; without a dot, find returns
    // npos and the whole name is kept.
    name += own.substr(0, own.find('.'));
    name += suffix;
    // The name stands in the record, for the messages that name the file.
    constexpr std::size_t room = sizeof ConversionState::output_name;
    // A name of exactly room bytes is refused too, which leaves a byte for the terminator.
    if (name.size() >= room) return {OutputNaming::too_long, {}};
    return {OutputNaming::named, name};
}

/*
 * Builds the place prefix of a diagnostic and, on top of it, the whole message.
 */
#include "record/source_location.h"

std::string source_location(std::string_view name, long line, long column)
{
    std::string text(name);
    text += ':';
    if (line > 0) {
        text += std::to_string(line);
        text += ':';
        if (column > 1) {
            text += std::to_string(column);
            text += ':';
        }
    }
    return text;
}

std::string located_message(std::string_view name, long line, long column, std::string_view message)
{
    std::string text = source_location(name, line, column);
    text += ' ';
    text += message;
    return text;
}

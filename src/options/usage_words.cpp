/*
 * Builds the texts of usage errors and prints nothing itself. argument_fault or value_refused says
 * what is wrong, and usage_line puts the program's name before it and the hint at --help after it.
 */
#include "options/usage_words.h"

std::string usage_line(std::string_view program, std::string_view what)
{
    std::string line(program);
    line += ": ";
    line += what;
    line += "; see ";
    line += program;
    line += " --help";
    return line;
}

std::string argument_fault(const Argument& argument)
{
    // A null option goes this way too, as the text below reads its long_name.
    if (argument.kind == ArgumentKind::unknown_option || argument.option == nullptr) {
        std::string what = "unknown option '";
        what += argument.text;
        what += '\'';
        return what;
    }
    std::string what = "--";
    what += argument.option->long_name;
    // Every other kind reads as a missing value, so pass only arguments that next_argument found
    // at fault.
    what += argument.kind == ArgumentKind::unwanted_value ? " takes no value" : " needs a value";
    return what;
}

std::string value_refused(const OptionName& option, std::string_view takes, std::string_view given)
{
    std::string what = "--";
    what += option.long_name;
    what += " takes ";
    what += takes;
    what += ", not '";
    what += given;
    what += '\'';
    return what;
}

// The command lines of the programs, read by one set of rules: each program
// names its options in a table and decides what their values mean.
//
//   --name  --name=value  --name value  -n value  -nvalue  --
//
// An argument of two or more characters that starts with '-' is an option,
// anything else (a lone '-' too) an operand; after "--" every argument is an
// operand. A value is the rest of the argument or the whole next one, even
// when that starts with '-'.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

struct OptionName {
    int id;                // the program's own name for it
    const char* long_name; // without the dashes
    char short_name;       // 0: none
    bool takes_value;
};

enum class ArgumentKind {
    option,         // `option` is set; `value` too when it takes one
    operand,        // `value` is the argument
    unknown_option, // no such option, or a short one without a value followed by more
    missing_value,  // `option` takes a value and the command line ended
    unwanted_value, // `option` takes none, but --name=value gave one
    end,            // no argument left
};

struct Argument {
    ArgumentKind kind;
    const OptionName* option; // for option, missing_value and unwanted_value
    std::string_view value;
    std::string_view text; // the argument as given (the option's own, not its value's)
};

struct ArgumentCursor {
    int argc;
    const char* const* argv;
    int at; // the next argument
    bool options_ended;
};

// The arguments after the program's name.
ArgumentCursor argument_cursor(int argc, const char* const* argv);

Argument next_argument(ArgumentCursor& cursor, std::span<const OptionName> table);

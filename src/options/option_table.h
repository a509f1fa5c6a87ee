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
#include <string>
#include <string_view>
#include <vector>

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

// The file names an operand stands for where the program expands the
// patterns of its file arguments itself (Windows): for each argument of argv,
// the names of the files it matches, or nothing where it is a name as it
// stands. An option's value is never expanded.
using OperandExpansions = std::vector<std::vector<std::string>>;

struct ArgumentCursor {
    int argc;
    const char* const* argv;
    int at; // the next argument
    bool options_ended;
    const OperandExpansions* expansions; // null: every operand as it stands
    int expanding;                       // the argument whose names are being handed out, or -1
    std::size_t expanded;                // how many of them were
};

// The arguments after the program's name.
ArgumentCursor argument_cursor(int argc, const char* const* argv, const OperandExpansions* expansions = nullptr);

Argument next_argument(ArgumentCursor& cursor, std::span<const OptionName> table);

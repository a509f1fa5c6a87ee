/*
 * Reads a command line one argument per call of next_argument, with the position kept in the
 * ArgumentCursor. Names still due from an expanded pattern come first, then the next word of argv,
 * which is an operand or is looked up in the caller's table. Faults come back as a kind, not as an
 * error, and the caller words them. The views in an Argument point into argv and the expansions,
 * so both must outlive it.
 */
#include "options/option_table.h"

namespace {

// The name must match in full; a shortened one is unknown. Of two equal names in a table the first
// wins.
const OptionName* long_option(std::span<const OptionName> table, std::string_view name)
{
    for (const OptionName& option : table) {
        if (name == option.long_name) return &option;
    }
    return nullptr;
}

const OptionName* short_option(std::span<const OptionName> table, char name)
{
    for (const OptionName& option : table) {
        if (option.short_name != 0 && option.short_name == name) return &option;
    }
    return nullptr;
}

// The names a pattern operand stands for, empty when it stands for itself.
const std::vector<std::string>* expansion_of(const ArgumentCursor& cursor, int argument)
{
    // The index is checked from both sides because `expanding` is -1 when no pattern is under way.
    if (cursor.expansions == nullptr || argument < 0 || static_cast<std::size_t>(argument) >= cursor.expansions->size())
        return nullptr;
    const std::vector<std::string>& names = (*cursor.expansions)[static_cast<std::size_t>(argument)];
    return names.empty() ? nullptr : &names;
}

// The next name of the pattern being expanded, as an operand; false when it has none left.
bool next_expanded_name(ArgumentCursor& cursor, Argument& read)
{
    const std::vector<std::string>* names = expansion_of(cursor, cursor.expanding);
    if (names == nullptr || cursor.expanded >= names->size()) {
        // Back to -1 once the names run out, so the next read goes on in argv.
        cursor.expanding = -1;
        return false;
    }
    read.kind = ArgumentKind::operand;
    // `text` stays the pattern as typed, while `value` is the matched name.
    read.text = cursor.argv[cursor.expanding];
    read.value = (*names)[cursor.expanded++];
    return true;
}

} // namespace

ArgumentCursor argument_cursor(int argc, const char* const* argv, const OperandExpansions* expansions)
{
    // Starts at 1 to pass over the program's name.
    return ArgumentCursor{argc, argv, 1, false, expansions, -1, 0};
}

Argument next_argument(ArgumentCursor& cursor, std::span<const OptionName> table)
{
    Argument read{ArgumentKind::end, nullptr, {}, {}};
    if (next_expanded_name(cursor, read)) return read;
    for (;;) {
        if (cursor.at >= cursor.argc) return read;
        read.text = cursor.argv[cursor.at++];
        // The length test comes first, so the characters at 0 and 1 exist wherever they are read.
        if (cursor.options_ended || read.text.size() < 2 || read.text[0] != '-') {
            // A pattern hands out the names it matches, each an operand
            // even when it starts with '-'.
            if (expansion_of(cursor, cursor.at - 1) != nullptr) {
                cursor.expanding = cursor.at - 1;
                cursor.expanded = 0;
                if (next_expanded_name(cursor, read)) return read;
            }
            read.kind = ArgumentKind::operand;
            read.value = read.text;
            return read;
        }
        if (read.text != "--") break;
        // The "--" itself is not handed out; the loop goes on to the next word, now an operand
        // whatever it starts with.
        cursor.options_ended = true;
    }

    // Tells an empty value from none: "--name=" gives an empty one and does not take the next
    // word.
    bool value_given = false;
    if (read.text[1] == '-') {
        std::string_view name = read.text.substr(2);
        // Cut at the first '=', so "--name=a=b" has the value "a=b".
        const std::size_t equals = name.find('=');
        if (equals != std::string_view::npos) {
            read.value = name.substr(equals + 1);
            value_given = true;
            name = name.substr(0, equals);
        }
        read.option = long_option(table, name);
    } else {
        read.option = short_option(table, read.text[1]);
        if (read.option != nullptr && read.text.size() > 2) {
            if (!read.option->takes_value) {
                // Short options cannot be run together: "-ab" is unknown as a whole when -a takes
                // no value.
                read.option = nullptr;
            } else {
                read.value = read.text.substr(2);
                value_given = true;
            }
        }
    }

    if (read.option == nullptr) {
        read.kind = ArgumentKind::unknown_option;
        // Drops what "--wrong=3" had put there, so an unknown option carries no value.
        read.value = {};
    } else if (!read.option->takes_value) {
        read.kind = value_given ? ArgumentKind::unwanted_value : ArgumentKind::option;
    } else if (value_given) {
        read.kind = ArgumentKind::option;
    } else if (cursor.at < cursor.argc) {
        read.kind = ArgumentKind::option;
        // Moves past the word as well, so it is not read again as an operand or option.
        read.value = cursor.argv[cursor.at++];
    } else {
        read.kind = ArgumentKind::missing_value;
    }
    return read;
}

#include "platform/arguments.h"

// The shell has expanded the patterns; the bytes are the names.
ProgramArguments platform_arguments(int argc, char** argv)
{
    ProgramArguments arguments;
    for (int i = 0; i < argc; ++i) arguments.words.emplace_back(argv[i]);
    arguments.expansions.resize(arguments.words.size());
    for (const std::string& word : arguments.words) arguments.argv.push_back(word.c_str());
    arguments.argv.push_back(nullptr);
    return arguments;
}

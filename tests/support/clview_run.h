// clview as the end-to-end tests run it: on a file the real nc2cl converts
// from a part program, its report cut into the sections a test looks at.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

using ViewRun = CommandRun;

// Runs clview in `cwd` with `args`, standard input empty, and both of its
// output streams captured.
ViewRun run_clview(const std::filesystem::path& cwd, const std::vector<std::string>& args);

// Converts `program` as PART1.TXT in `dir` with the real converter; the
// replies follow the file name (controller, tool, start point).
void convert(const ScratchDir& dir, const std::string& program, const std::string& replies);

// What stands from the line that starts with `heading` to the end.
std::string from_heading(const std::string& out, const std::string& heading);

// What stands from the line that starts with `heading` to the blank line
// that ends its section, or to the end.
std::string section(const std::string& out, const std::string& heading);

// The texts, each ended by a line feed.
std::string lines(const std::vector<std::string>& texts);

// How often `word` stands in `text`, never overlapping itself.
std::size_t count_of(const std::string& text, const std::string& word);

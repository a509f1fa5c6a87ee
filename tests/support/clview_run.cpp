/*
 * Converts a part program with the real converter, runs clview on the result and cuts the captured
 * report into pieces a test can compare.
 */
#include "support/clview_run.h"

#include <gtest/gtest.h>

ViewRun run_clview(const std::filesystem::path& cwd, const std::vector<std::string>& args)
{
    return run_command(cwd, args, "", CLVIEW_BINARY);
}

void convert(const ScratchDir& dir, const std::string& program, const std::string& replies)
{
    dir.write("PART1.TXT", program);
    BinaryRun run = run_binary(dir.path, "PART1.TXT " + replies + "\n");
    // 3: written, with block messages; the arc check reports those blocks.
    ASSERT_TRUE(run.exit_status == 0 || run.exit_status == 3) << run.console;
}

std::string from_heading(const std::string& out, const std::string& heading)
{
    const std::size_t at = out.find("\n" + heading);
    return at == std::string::npos ? "(no " + heading + ")" : out.substr(at + 1);
}

std::string section(const std::string& out, const std::string& heading)
{
    // The line feed before the heading ties it to the start of a line, so a heading on the very
    // first line is not found.
    const std::size_t at = out.find("\n" + heading);
    if (at == std::string::npos) return "(no " + heading + ")";
    // The slice keeps the line feed of the last line and drops the blank one: "\nA\nb\n\nC" gives
    // "A\nb\n" for heading A.
    const std::size_t end = out.find("\n\n", at + 1);
    return out.substr(at + 1, end == std::string::npos ? std::string::npos : end + 1 - (at + 1));
}

std::string lines(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts) joined += text + "\n";
    return joined;
}

std::size_t count_of(const std::string& text, const std::string& word)
{
    std::size_t n = 0;
    // `word` must not be empty: the search would then never move on.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

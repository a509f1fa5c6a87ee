// The build lists its sources by name, room by room: every .cpp of src/,
// tests/ and bench/ is named in the CMakeLists.txt of its directory or of
// one above it, by its path from there or, for a program built from its
// one file (`add_executable(${target} ${target}.cpp)`), by its target. A file left out of its list builds nothing; a
// test file left out runs no test, and nothing else would tell.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

const fs::path source_dir = NC2CL_SOURCE_DIR;

// Whether `list` names `file` as a word of its own: after white space, a
// parenthesis or a directory's slash, and before white space or a parenthesis.
bool names(const std::string& list, const std::string& file)
{
    for (std::size_t at = list.find(file); at != std::string::npos; at = list.find(file, at + 1)) {
        const char before = at == 0 ? ' ' : list[at - 1];
        const std::size_t end = at + file.size();
        const char after = end == list.size() ? ' ' : list[end];
        const bool starts = before == ' ' || before == '\n' || before == '(' || before == '/';
        const bool ends = after == ' ' || after == '\n' || after == ')';
        if (starts && ends) return true;
    }
    return false;
}

TEST(SourceLists, NameEverySourceFile)
{
    std::vector<fs::path> lists;
    for (const char* dir : {"src", "tests", "bench"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source_dir / dir)) {
            if (entry.path().filename() == "CMakeLists.txt") lists.push_back(entry.path().parent_path());
        }
    }
    lists.push_back(source_dir);
    int sources = 0;
    for (const char* dir : {"src", "tests", "bench"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source_dir / dir)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            ++sources;
            bool named = false;
            for (const fs::path& list_dir : lists) {
                const fs::path relative = entry.path().lexically_relative(list_dir);
                if (relative.empty() || *relative.begin() == "..") continue;
                const std::string list = read_file(list_dir / "CMakeLists.txt");
                const std::string target = relative.parent_path().empty() ? relative.stem().string() : "";
                named = named || names(list, relative.generic_string()) ||
                        (!target.empty() && list.find("${target}.cpp") != std::string::npos && names(list, target));
            }
            EXPECT_TRUE(named) << entry.path().lexically_relative(source_dir).generic_string()
                               << " is in no CMakeLists.txt of its directory or above it";
        }
    }
    EXPECT_GT(sources, 100) << "the sources were not found under " << source_dir;
}

} // namespace

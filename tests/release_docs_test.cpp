// What a user reads beside the programs, against the programs themselves:
// each manual page names every option and every exit status its program's
// --help names (and groff reads it without a warning), and every --help text
// quoted in the README or the user's reference is the program's own, byte for
// byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace fs = std::filesystem;

namespace {

const fs::path source_dir = NC2CL_SOURCE_DIR;

std::string help_text(const char* binary)
{
    const ScratchDir dir;
    const CommandRun run = run_command(dir.path, {"--help"}, "", binary);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The options a --help text names, in its usage lines and its list alike.
std::set<std::string> options_named(const std::string& help)
{
    static const std::regex option(R"((?:^|[\s\[(|,])(--?[A-Za-z][A-Za-z-]*))");
    std::set<std::string> options;
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) options.insert((*it)[1]);
    return options;
}

// The statuses the "Exit status:" paragraph of a --help text explains: the
// digit that opens it and each digit after a comma or semicolon.
std::set<std::string> statuses_named(const std::string& help)
{
    const auto start = help.find("Exit status:");
    if (start == std::string::npos) return {};
    const auto end = help.find("\n\n", start);
    const std::string paragraph = help.substr(start, end == std::string::npos ? end : end - start);
    static const std::regex status(R"((?:status:|[,;])\s+([0-9])\s)");
    std::set<std::string> statuses;
    for (std::sregex_iterator it(paragraph.begin(), paragraph.end(), status), e; it != e; ++it)
        statuses.insert((*it)[1]);
    return statuses;
}

// A line of a manual page as it reads: minus signs, quotes and font changes
// of the man macros taken out.
std::string plain_words(std::string line)
{
    static const std::regex font(R"(\\f[BIRP])");
    line = std::regex_replace(line, font, "");
    for (auto at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) line.erase(at, 1);
    for (char& c : line)
        if (c == '"' || c == ',') c = ' ';
    return line;
}

std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The tag lines (the line after each .TP) of one section of a manual page,
// as their words.
std::vector<std::vector<std::string>> section_tags(const std::vector<std::string>& page, const std::string& section)
{
    std::vector<std::vector<std::string>> tags;
    bool inside = false;
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i].rfind(".SH", 0) == 0) inside = page[i] == ".SH " + section || page[i] == ".SH \"" + section + "\"";
        if (inside && page[i] == ".TP" && i + 1 < page.size()) tags.push_back(words_of(plain_words(page[i + 1])));
    }
    return tags;
}

bool has_section(const std::vector<std::string>& page, const std::string& section)
{
    for (const std::string& line : page)
        if (line == ".SH " + section || line == ".SH \"" + section + "\"") return true;
    return false;
}

struct ManualPageCase {
    std::string name; // the program, and its page doc/man/NAME.1
    const char* binary;
    std::vector<std::string> own_sections; // beyond the ones every page has
};

void PrintTo(const ManualPageCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ManualPageCase> manual_page_cases = {
    {"nc2cl", NC2CL_BINARY, {"THE DIALOGUE", "DIAGNOSTICS", "ENVIRONMENT"}},
    {"clview", CLVIEW_BINARY, {}},
    {"ncsplit", NCSPLIT_BINARY, {}},
};

class ManualPage : public ::testing::TestWithParam<ManualPageCase> {
protected:
    std::vector<std::string> page() const
    {
        return lines_of(read_file(source_dir / "doc" / "man" / (GetParam().name + ".1")));
    }
};

TEST_P(ManualPage, HasTheSectionsOfAManualPage)
{
    const std::vector<std::string> page = this->page();
    ASSERT_FALSE(page.empty());
    bool titled = false;
    for (const std::string& line : page) titled = titled || line.rfind(".TH ", 0) == 0;
    EXPECT_TRUE(titled) << "no .TH line";
    std::vector<std::string> sections = {"NAME",        "SYNOPSIS", "DESCRIPTION", "OPTIONS",
                                         "EXIT STATUS", "FILES",    "EXAMPLES",    "SEE ALSO"};
    sections.insert(sections.end(), GetParam().own_sections.begin(), GetParam().own_sections.end());
    for (const std::string& section : sections) EXPECT_TRUE(has_section(page, section)) << section;
    // The NAME line is what whatis and apropos show.
    bool named = false;
    for (size_t i = 0; i + 1 < page.size(); ++i)
        named = named || (page[i] == ".SH NAME" && page[i + 1].rfind(GetParam().name + " \\- ", 0) == 0);
    EXPECT_TRUE(named) << "the line after .SH NAME is not \"" << GetParam().name << " \\- ...\"";
}

TEST_P(ManualPage, EntitlesEveryOptionOfTheHelp)
{
    const std::set<std::string> options = options_named(help_text(GetParam().binary));
    ASSERT_TRUE(options.count("--help")) << "no --help in the program's --help";
    const auto tags = section_tags(page(), "OPTIONS");
    for (const std::string& option : options) {
        bool entitled = false;
        for (const auto& tag : tags)
            for (const std::string& word : tag) entitled = entitled || word == option;
        EXPECT_TRUE(entitled) << option << " has no entry of its own under OPTIONS";
    }
    // And no entry for an option the program does not have.
    for (const auto& tag : tags)
        for (const std::string& word : tag)
            if (word.rfind("-", 0) == 0) {
                EXPECT_TRUE(options.count(word)) << word << " is not in --help";
            }
}

TEST_P(ManualPage, ExplainsTheExitStatusesOfTheHelp)
{
    const std::set<std::string> statuses = statuses_named(help_text(GetParam().binary));
    ASSERT_TRUE(statuses.count("0")) << "no exit status found in --help";
    std::set<std::string> explained;
    for (const auto& tag : section_tags(page(), "EXIT STATUS"))
        if (tag.size() == 2 && tag[0] == ".B") explained.insert(tag[1]);
    EXPECT_EQ(explained, statuses);
}

#ifdef NC2CL_GROFF
// Read for the printer and for the terminal, with every warning on.
TEST_P(ManualPage, ReadsWithoutAWarningInGroff)
{
    const ScratchDir dir;
    const std::string page = (source_dir / "doc" / "man" / (GetParam().name + ".1")).string();
    for (const char* device : {"-Tps", "-Tutf8"}) {
        const CommandRun run = run_command(dir.path, {"-man", "-ww", "-z", device, page}, "", NC2CL_GROFF);
        EXPECT_EQ(run.exit_status, 0) << device;
        EXPECT_EQ(run.err, "") << device;
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(Release, ManualPage, ::testing::ValuesIn(manual_page_cases), case_name<ManualPageCase>);

struct QuotedHelp {
    std::string program;
    std::string text;
};

// Every "`PROGRAM --help`:" line of a document followed by a fenced block.
std::vector<QuotedHelp> quoted_help_texts(const std::vector<std::string>& readme)
{
    static const std::regex quote_line(R"(^`([a-z0-9]+) --help`:$)");
    std::vector<QuotedHelp> quotes;
    for (size_t i = 0; i < readme.size(); ++i) {
        std::smatch match;
        if (!std::regex_match(readme[i], match, quote_line)) continue;
        size_t at = i + 1;
        while (at < readme.size() && readme[at].empty()) ++at;
        if (at == readme.size() || readme[at].rfind("```", 0) != 0) {
            ADD_FAILURE() << "line " << i + 1 << ": no fenced block after " << readme[i];
            continue;
        }
        QuotedHelp quote{match[1], ""};
        for (++at; at < readme.size() && readme[at].rfind("```", 0) != 0; ++at) quote.text += readme[at] + "\n";
        quotes.push_back(quote);
    }
    return quotes;
}

// The reference quotes the help of each program; the README quotes none
// today, but would be held to the same.
TEST(QuotedHelp, EveryQuotedHelpTextIsTheProgramsOwn)
{
    std::set<std::string> quoted;
    for (const fs::path& document : {source_dir / "README.md", source_dir / "doc" / "reference.md"}) {
        SCOPED_TRACE(document.string());
        for (const QuotedHelp& quote : quoted_help_texts(lines_of(read_file(document)))) {
            SCOPED_TRACE(quote.program + " --help");
            const char* binary = quote.program == "nc2cl"     ? NC2CL_BINARY
                                 : quote.program == "clview"  ? CLVIEW_BINARY
                                 : quote.program == "ncsplit" ? NCSPLIT_BINARY
                                                              : nullptr;
            ASSERT_NE(binary, nullptr) << "the help of an unknown program";
            EXPECT_EQ(quote.text, help_text(binary));
            quoted.insert(quote.program);
        }
    }
    EXPECT_EQ(quoted, (std::set<std::string>{"clview", "nc2cl", "ncsplit"}));
}

} // namespace

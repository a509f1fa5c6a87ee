// What the packages give an operator to read: the guide in Russian and in
// English as plain text for Notepad, the README's user part, the reference,
// and the converter's manual page, held to the Russian texts the converter
// shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace fs = std::filesystem;

namespace {

const fs::path source_dir = NC2CL_SOURCE_DIR;
const fs::path binary_dir = NC2CL_BINARY_DIR;

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The characters of a line of UTF-8 (a byte that continues a character is
// not counted); -1 for bytes that are not UTF-8.
long characters_of(const std::string& line)
{
    long count = 0;
    for (size_t i = 0; i < line.size();) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const size_t length = byte < 0x80         ? 1
                              : (byte >> 5) == 6  ? 2
                              : (byte >> 4) == 14 ? 3
                              : (byte >> 3) == 30 ? 4
                                                  : 0;
        if (length == 0 || i + length > line.size()) return -1;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(line[i + k]) >> 6) != 2) return -1;
        i += length;
        ++count;
    }
    return count;
}

std::string utf8_of(uint32_t code)
{
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// Code page 866 as UTF-8: the Cyrillic letters the converter's texts use.
std::string utf8_of_cp866(const std::string& bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            text += c;
        else if (byte <= 0xAF)
            text += utf8_of(0x410 + (byte - 0x80));
        else if (byte >= 0xE0 && byte <= 0xEF)
            text += utf8_of(0x440 + (byte - 0xE0));
        else if (byte == 0xF0)
            text += utf8_of(0x401);
        else if (byte == 0xF1)
            text += utf8_of(0x451);
        else
            ADD_FAILURE() << "byte " << int(byte) << " of a console text is no letter of the table";
    }
    return text;
}

// Runs of blanks and line ends as one blank, none at either end: a text
// wrapped over lines reads as on one.
std::string one_line(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

struct ConsoleText {
    std::string name;
    std::string utf8; // one piece of the text between its line ends
};

// Every text of the converter's console, read from the header that holds
// them (every string literal of each `inline constexpr std::string_view`),
// cut at its line ends: a new text is held to the documents as soon as it is
// there.
std::vector<ConsoleText> console_texts()
{
    const std::string header = read_file(source_dir / "src" / "record" / "console_texts.h");
    static const std::regex definition(R"(inline constexpr std::string_view (\w+) =([^;]*);)");
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::vector<ConsoleText> texts;
    for (std::sregex_iterator it(header.begin(), header.end(), definition), end; it != end; ++it) {
        const std::string name = (*it)[1];
        const std::string body = (*it)[2];
        std::string bytes;
        for (std::sregex_iterator lit(body.begin(), body.end(), literal); lit != end; ++lit) {
            const std::string source = (*lit)[1];
            for (size_t i = 0; i < source.size(); ++i) {
                if (source[i] != '\\') {
                    bytes += source[i];
                } else if (source[i + 1] == 'x') {
                    bytes += static_cast<char>(std::stoi(source.substr(i + 2, 2), nullptr, 16));
                    i += 3;
                } else {
                    bytes += source[i + 1] == 'n' ? '\n' : source[i + 1];
                    ++i;
                }
            }
        }
        for (const std::string& piece : lines_of(bytes)) {
            const std::string text = one_line(utf8_of_cp866(piece));
            if (!text.empty()) texts.push_back({name, text});
        }
    }
    return texts;
}

// A manual page as it reads: \[uXXXX] as its character, \- and \(lq, \(rq
// as the characters they stand for, font changes out, lines joined.
std::string manual_page_text(const fs::path& page)
{
    std::string text;
    for (const std::string& line : lines_of(read_file(page))) {
        if (line.rfind(".\\\"", 0) == 0) continue;
        std::string plain = line;
        if (!plain.empty() && plain[0] == '.') {
            const size_t blank = plain.find(' ');
            plain = blank == std::string::npos ? "" : plain.substr(blank + 1);
        }
        text += plain + "\n";
    }
    static const std::regex unicode(R"(\\\[u([0-9A-F]{4})\])");
    std::string decoded;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), unicode), end; it != end; ++it) {
        decoded.append(last, (*it)[0].first);
        decoded += utf8_of(static_cast<uint32_t>(std::stoul((*it)[1], nullptr, 16)));
        last = (*it)[0].second;
    }
    decoded.append(last, text.cend());
    decoded = std::regex_replace(decoded, std::regex(R"(\\f[BIRP])"), "");
    decoded = std::regex_replace(decoded, std::regex(R"(\\\(lq|\\\(rq)"), "\"");
    decoded = std::regex_replace(decoded, std::regex(R"(\\-)"), "-");
    decoded = std::regex_replace(decoded, std::regex(R"(\\&)"), "");
    decoded = std::regex_replace(decoded, std::regex(R"(\\e)"), "\\");
    decoded = std::regex_replace(decoded, std::regex("\"([^\"\n]*)\""), "\"$1\"");
    return one_line(decoded);
}

TEST(ConsoleTextsRead, AreFoundInTheHeader)
{
    // The reading of the header itself: a text it missed would go unchecked.
    const std::vector<ConsoleText> texts = console_texts();
    bool prompt = false, key = false, reason = false;
    for (const ConsoleText& text : texts) {
        prompt = prompt || text.utf8 == "ВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:";
        key = key || text.utf8 == "Для продолжения нажмите любую клавишу!";
        reason = reason || text.utf8 == "имя устройства, а не файла";
    }
    EXPECT_TRUE(prompt && key && reason) << texts.size() << " texts read";
    EXPECT_GT(texts.size(), 40U);
}

class Guide : public ::testing::TestWithParam<std::string> {
protected:
    fs::path source() const { return source_dir / "doc" / ("guide." + GetParam() + ".md"); }
    fs::path built() const { return binary_dir / ("guide." + GetParam() + ".txt"); }
};

// Notepad shows the source as it stands: no line wider than 78 characters,
// no table, no fenced code, no tab, UTF-8 throughout.
TEST_P(Guide, ReadsAsPlainTextInNotepad)
{
    const std::string text = read_file(source());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::vector<std::string> lines = lines_of(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
        const long width = characters_of(line);
        EXPECT_GE(width, 0) << "not UTF-8";
        EXPECT_LE(width, 78);
        EXPECT_NE(line.rfind("|", 0), 0U) << "a table row";
        EXPECT_NE(line.rfind("```", 0), 0U) << "a fence";
        EXPECT_EQ(line.find('\t'), std::string::npos);
    }
}

// What the packages ship: the source's bytes with CR LF line ends and the
// byte order mark in front, which Notepad takes for UTF-8.
TEST_P(Guide, IsShippedWithCrLfAndAByteOrderMark)
{
    const std::string source = read_file(this->source());
    std::string expected = "\xEF\xBB\xBF";
    for (const char c : source) {
        if (c == '\n') expected += '\r';
        expected += c;
    }
    EXPECT_EQ(read_file(built()), expected) << built();
}

INSTANTIATE_TEST_SUITE_P(Release, Guide, ::testing::Values("ru", "en"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Every Russian text of the screen is explained in the Russian guide, and
// quoted as the screen shows it in the converter's manual page.
TEST(Guide, RussianExplainsEveryTextOfTheScreen)
{
    const std::string guide = one_line(read_file(source_dir / "doc" / "guide.ru.md"));
    for (const ConsoleText& text : console_texts())
        EXPECT_NE(guide.find(text.utf8), std::string::npos) << text.name << ": " << text.utf8;
}

TEST(ManualPageTexts, QuotesEveryRussianTextInCyrillic)
{
    const std::string page = manual_page_text(source_dir / "doc" / "man" / "nc2cl.1");
    for (const ConsoleText& text : console_texts())
        EXPECT_NE(page.find(text.utf8), std::string::npos) << text.name << ": " << text.utf8;
}

// The anchor a Markdown heading gets: lower case, blanks as hyphens, no
// other punctuation.
std::string anchor_of(const std::string& heading)
{
    std::string anchor;
    for (const char c : heading) {
        if (c == ' ')
            anchor += '-';
        else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return anchor;
}

// What a user reads is Markdown that reads as plain text in Notepad too:
// outside the fenced blocks (the programs' own output, as they print it) no
// line wider than 78 characters but a contents line that is one link, no
// table row, no tab; no build command; and a contents list that links every
// section and subsection.
void expect_user_document(const std::string& name, const std::string& text)
{
    SCOPED_TRACE(name);
    for (const char* developer_word : {"cmake", "ctest", "../build", "build/", "## Layout", "## Tests", "fuzz"})
        EXPECT_EQ(text.find(developer_word), std::string::npos) << developer_word;
    static const std::regex contents_line(R"(^ *- \[[^\]]*\]\(#[a-z0-9_-]+\)$)");
    const std::vector<std::string> lines = lines_of(text);
    bool fenced = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
        if (line.rfind("```", 0) == 0) {
            fenced = !fenced;
            continue;
        }
        if (fenced) continue;
        EXPECT_GE(characters_of(line), 0) << "not UTF-8";
        if (!std::regex_match(line, contents_line)) {
            EXPECT_LE(characters_of(line), 78);
        }
        EXPECT_NE(line.rfind("|", 0), 0U) << "a table row";
        EXPECT_EQ(line.find('\t'), std::string::npos);
        for (const std::string heading : {"## ", "### "}) {
            if (line.rfind(heading, 0) == 0 && line != "## Contents") {
                EXPECT_NE(text.find("](#" + anchor_of(line.substr(heading.size())) + ")"), std::string::npos)
                    << "not in the contents list";
            }
        }
    }
    EXPECT_FALSE(fenced) << "a fence left open";
}

// The headings of a Markdown text, as they read.
std::vector<std::string> headings_of(const std::string& text)
{
    std::vector<std::string> headings;
    for (const std::string& line : lines_of(text))
        if (line.rfind("#", 0) == 0) headings.push_back(line.substr(line.find(' ') + 1));
    return headings;
}

std::string readme_user_part()
{
    const std::string readme = read_file(source_dir / "README.md");
    const std::string marker = "<!-- README.txt: the user's part, from here on -->\n";
    const size_t at = readme.find(marker);
    EXPECT_NE(at, std::string::npos);
    return at == std::string::npos ? "" : readme.substr(at + marker.size());
}

// The README the packages ship: the title and the user's part, without the
// build commands and without the developer's part, every example naming the
// programs as installed.
TEST(ReadmeUserPart, HoldsNoBuildCommandAndNoDevelopersPart)
{
    const std::string readme = read_file(source_dir / "README.md");
    const std::string user_part = readme_user_part();
    EXPECT_EQ(read_file(binary_dir / "README.user.md"), readme.substr(0, readme.find('\n')) + "\n\n" + user_part);
    expect_user_document("README.md", user_part);
    for (const char* link :
         {"doc/guide.ru.md", "doc/guide.en.md", "doc/reference.md", "doc/man/nc2cl.1", "doc/DEVELOPING.md"})
        EXPECT_NE(readme.find(link), std::string::npos) << link;
}

TEST(Reference, ReadsAsTheUsersPartDoes)
{
    const std::string reference = read_file(source_dir / "doc" / "reference.md");
    ASSERT_FALSE(reference.empty());
    expect_user_document("doc/reference.md", reference);
    for (const char* link :
         {"../README.md", "guide.ru.md", "guide.en.md", "man/nc2cl.1", "man/clview.1", "man/ncsplit.1"})
        EXPECT_NE(reference.find("](" + std::string(link) + ")"), std::string::npos) << link;
    // Its pictures stand beside it, as the packages install them.
    static const std::regex picture(R"(!\[[^\]]*\]\(([^)]+)\))");
    for (std::sregex_iterator it(reference.begin(), reference.end(), picture), end; it != end; ++it)
        EXPECT_TRUE(fs::is_regular_file(source_dir / "doc" / (*it)[1].str())) << (*it)[1];
}

// The zip's doc\reference.txt: the source's bytes for Notepad.
TEST(Reference, IsShippedWithCrLfAndAByteOrderMark)
{
    std::string expected = "\xEF\xBB\xBF";
    for (const char c : read_file(source_dir / "doc" / "reference.md")) {
        if (c == '\n') expected += '\r';
        expected += c;
    }
    EXPECT_EQ(read_file(binary_dir / "reference.txt"), expected);
}

// A section named in the README's or the reference's words ("see "Exit
// status"") is one of theirs, or of the developer's page the README sends a
// builder to: a section renamed or moved leaves no reference to nothing.
TEST(Reference, EverySectionNamedIsThere)
{
    const std::string user_part = readme_user_part();
    const std::string reference = read_file(source_dir / "doc" / "reference.md");
    std::vector<std::string> headings = headings_of(user_part);
    for (const fs::path& other : {source_dir / "doc" / "reference.md", source_dir / "doc" / "DEVELOPING.md"})
        for (const std::string& heading : headings_of(read_file(other))) headings.push_back(heading);
    static const std::regex named(R"re(see "([^"]+)")re");
    for (const std::string& text : {one_line(user_part), one_line(reference)}) {
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
            const std::string section = (*it)[1];
            EXPECT_NE(std::find(headings.begin(), headings.end(), section), headings.end()) << section;
        }
    }
}

} // namespace

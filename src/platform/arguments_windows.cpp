#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/names_windows.h"

namespace {

struct WideWord {
    std::wstring text;
    bool pattern; // holds * or ? outside quotes
};

bool is_blank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The program's name: up to the closing quote when it starts with one,
// otherwise up to the first blank; backslashes are part of the path.
const wchar_t* split_program_name(const wchar_t* at, std::vector<WideWord>& words)
{
    WideWord word{};
    if (*at == L'"') {
        for (++at; *at != 0 && *at != L'"'; ++at) word.text += *at;
        if (*at == L'"') ++at;
    } else {
        for (; *at != 0 && !is_blank(*at); ++at) word.text += *at;
    }
    words.push_back(word);
    return at;
}

// The words after it, split as the C runtime splits them: blanks between
// words; quotes group; 2n backslashes before a quote are n of them and the
// quote counts, 2n+1 are n and a quote of the word; "" within quotes is a
// quote of the word.
void split_arguments(const wchar_t* at, std::vector<WideWord>& words)
{
    for (;;) {
        while (is_blank(*at)) ++at;
        if (*at == 0) return;
        WideWord word{};
        bool quoted = false;
        for (; *at != 0 && (quoted || !is_blank(*at)); ++at) {
            if (*at == L'\\') {
                std::size_t backslashes = 0;
                while (at[backslashes] == L'\\') ++backslashes;
                if (at[backslashes] != L'"') {
                    word.text.append(backslashes, L'\\');
                    at += backslashes - 1;
                } else if (backslashes % 2 == 1) {
                    word.text.append(backslashes / 2, L'\\');
                    word.text += L'"';
                    at += backslashes; // the quote too
                } else {
                    word.text.append(backslashes / 2, L'\\');
                    at += backslashes - 1; // the quote opens or closes, next turn
                }
                continue;
            }
            if (*at == L'"') {
                if (quoted && at[1] == L'"') {
                    word.text += L'"';
                    ++at;
                } else {
                    quoted = !quoted;
                }
                continue;
            }
            if (!quoted && (*at == L'*' || *at == L'?')) word.pattern = true;
            word.text += *at;
        }
        words.push_back(word);
    }
}

// * any run of characters, ? any one, the rest alike in either case: the
// long name itself must match, not only its short 8.3 name as the search
// of the system lets it.
bool name_matches(const wchar_t* pattern, const wchar_t* name)
{
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*name != 0) {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == L'?' || (*pattern != 0 && std::towupper(*pattern) == std::towupper(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == L'*') ++pattern;
    return *pattern == 0;
}

bool before_ignoring_case(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
}

// The files a pattern matches, in the order of their names, each with the
// folder of the pattern before it; nothing when none does. Only the last
// part of a path may hold * and ?.
std::vector<std::wstring> matching_files(const std::wstring& pattern)
{
    const std::size_t cut = pattern.find_last_of(L"\\/:");
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : pattern.substr(0, cut + 1);
    const std::wstring name_pattern = pattern.substr(folder.size());
    if (folder.find_first_of(L"*?") != std::wstring::npos) return {};
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        if (!name_matches(name_pattern.c_str(), found.cFileName)) continue;
        names.push_back(folder + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(), before_ignoring_case);
    return names;
}

// `wide` in `code_page`; false when a character has no place in it, so
// that the bytes would lead to another name.
bool in_code_page(UINT code_page, const std::wstring& wide, std::string& bytes)
{
    bytes.clear();
    if (wide.empty()) return true;
    const int size = static_cast<int>(wide.size());
    const DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int length = WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    bytes.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(code_page, flags, wide.data(), size, bytes.data(), length, nullptr, nullptr);
    // Only an exact way back keeps the name.
    const int back = MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0);
    if (back != size) return false;
    std::wstring again(static_cast<std::size_t>(back), L'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), length, again.data(), back);
    return again == wide;
}

} // namespace

// Names stay in the ANSI code page, as Windows has always handed them over,
// when every one fits it; otherwise every name of the command line is
// carried in UTF-8, which holds them all.
ProgramArguments platform_arguments(int, char**)
{
    std::vector<WideWord> words;
    const wchar_t* line = GetCommandLineW();
    split_arguments(split_program_name(line, words), words);

    std::vector<std::vector<std::wstring>> matches(words.size());
    for (std::size_t i = 1; i < words.size(); ++i)
        if (words[i].pattern) matches[i] = matching_files(words[i].text);

    UINT code_page = CP_ACP;
    std::string bytes;
    for (std::size_t i = 1; i < words.size() && code_page == CP_ACP; ++i) {
        if (!in_code_page(CP_ACP, words[i].text, bytes)) code_page = CP_UTF8;
        for (const std::wstring& name : matches[i])
            if (!in_code_page(CP_ACP, name, bytes)) code_page = CP_UTF8;
    }
    set_command_line_code_page(code_page);

    ProgramArguments arguments;
    arguments.expansions.resize(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        in_code_page(code_page, words[i].text, bytes); // the program's own name may lose a character
        arguments.words.push_back(bytes);
        for (const std::wstring& name : matches[i]) {
            in_code_page(code_page, name, bytes);
            arguments.expansions[i].push_back(bytes);
        }
    }
    for (const std::string& word : arguments.words) arguments.argv.push_back(word.c_str());
    arguments.argv.push_back(nullptr);
    return arguments;
}

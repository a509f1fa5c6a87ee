#include "platform/device_names.h"

#include <cwctype>

namespace {

bool same_letters(const std::wstring& text, const wchar_t* upper)
{
    std::size_t k = 0;
    for (; upper[k] != L'\0'; ++k) {
        if (k == text.size() || std::towupper(text[k]) != static_cast<std::wint_t>(upper[k])) return false;
    }
    return k == text.size();
}

// COM and LPT take a digit, or one of the superscript digits Windows counts
// as digits here.
bool port_number(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3'; }

} // namespace

bool names_a_windows_device(const std::wstring& name)
{
    const std::size_t slash = name.find_last_of(L"\\/:");
    std::wstring last = slash == std::wstring::npos ? name : name.substr(slash + 1);
    // The device is named by what stands before the first dot, and the
    // system drops the spaces and dots that end a name.
    const std::size_t dot = last.find(L'.');
    if (dot != std::wstring::npos) last.resize(dot);
    while (!last.empty() && (last.back() == L' ' || last.back() == L'.')) last.pop_back();

    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : devices) {
        if (same_letters(last, device)) return true;
    }
    if (last.size() == 4 && port_number(last[3])) {
        const std::wstring stem = last.substr(0, 3);
        return same_letters(stem, L"COM") || same_letters(stem, L"LPT");
    }
    return false;
}

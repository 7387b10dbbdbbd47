// Writes the program's text table in both languages to standard output as
// UTF-8, one key a line: language, category, id and the text as a JSON string,
// separated by tabs. compare_text_tables.py checks it against the data file.
#include "TextTable.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string ToUtf8(const std::wstring& text)
{
    if (text.empty()) return std::string();
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], size, nullptr, nullptr);
    return result;
}

std::wstring JsonString(const CString& text)
{
    std::wstring result = L"\"";
    for (wchar_t ch : text.str()) {
        if (ch == L'"' || ch == L'\\') {
            result += L'\\';
            result += ch;
        } else if (ch < 0x20) {
            wchar_t escape[8];
            swprintf(escape, 8, L"\\u%04x", static_cast<unsigned>(ch));
            result += escape;
        } else {
            result += ch;
        }
    }
    return result + L"\"";
}

} // namespace

int main()
{
    std::wstring out;
    for (int language : {CTextTable::LANGUAGE_ENGLISH, CTextTable::LANGUAGE_JAPANESE}) {
        CTextTable table;
        table.Load(language);
        for (int category = 0; category <= 99; ++category) {
            for (const auto& [id, text] : table[category]) {
                out += std::to_wstring(language) + L'\t' + std::to_wstring(category) + L'\t' + std::to_wstring(id) +
                       L'\t' + JsonString(text) + L'\n';
            }
        }
    }
    std::string bytes = ToUtf8(out);
    // WriteFile rather than the C runtime, which would translate line feeds.
    DWORD written = 0;
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written != bytes.size())
        return 1;
    return 0;
}

/*
 * Converts the UTF-16 CString to UTF-8 for GoogleTest and writes it inside double quotes; an empty
 * string prints as two quotes.
 */
#include "CStringPrint.h"

#include <string>

void PrintTo(const CString& text, std::ostream* os)
{
    std::string utf8;
    if (!text.IsEmpty()) {
        int size = WideCharToMultiByte(CP_UTF8, 0, text.GetString(), text.GetLength(), nullptr, 0, nullptr, nullptr);
        utf8.resize(static_cast<size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, text.GetString(), text.GetLength(), &utf8[0], size, nullptr, nullptr);
    }
    *os << '"' << utf8 << '"';
}

/*
 * Small CString helpers that work on a copy or return a new text. Also converts between UTF-16 and
 * a code page: a first call measures the output, a second call fills it, and std::runtime_error is
 * thrown when either call fails.
 */
#include "Text.h"

#include <climits>
#include <stdexcept>

namespace zel {

CString LowerCase(const CString& text)
{
    CString copy(text);
    copy.MakeLower();
    return copy;
}

CString Left(const CString& text, int count)
{
    return text.Left(count);
}

CString SubString(const CString& text, int position)
{
    return text.Mid(position);
}

CString Trim(const CString& text)
{
    CString copy(text);
    // Only spaces are trimmed; tabs and line breaks stay.
    return copy.Trim(L" ");
}

bool StartsWith(const CString& text, const CString& prefix)
{
    // An empty prefix never matches.
    if (text.IsEmpty() || prefix.IsEmpty() || prefix.GetLength() > text.GetLength()) return false;
    int last = prefix.GetLength() - 1;
    // The last characters are compared first as a quick reject; wcsncmp then checks the rest. For
    // "abc" and "ab", index 1 matches and one character is compared.
    if (text[last] != prefix[last]) return false;
    return wcsncmp(text, prefix, static_cast<size_t>(last)) == 0;
}

CString FormatString(const CString& templateText, const CString& text)
{
    int at = templateText.Find(L"%s");
    if (at < 0) return templateText;
    // Only the first %s is replaced: "a%sb" with "X" gives "aXb".
    return templateText.Left(at) + text + templateText.Mid(at + 2);
}

std::string ToCodePage(const CString& text, UINT codePage)
{
    // Empty input returns early because a zero length makes the conversion API fail.
    if (text.IsEmpty()) return std::string();
    int size = WideCharToMultiByte(codePage, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    if (size <= 0) throw std::runtime_error("conversion failed");
    std::string narrow(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(codePage, 0, text, text.GetLength(), &narrow[0], size, nullptr, nullptr) != size)
        throw std::runtime_error("conversion failed");
    return narrow;
}

CString FromCodePage(const std::string& bytes, UINT codePage)
{
    if (bytes.empty()) return CString();
    // The API takes an int length, so longer input cannot be passed.
    if (bytes.size() > INT_MAX) throw std::runtime_error("text too long");
    const int length = static_cast<int>(bytes.size());
    int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0) throw std::runtime_error("conversion failed");
    std::wstring wide(static_cast<size_t>(size), L'\0');
    if (MultiByteToWideChar(codePage, 0, bytes.data(), length, &wide[0], size) != size)
        throw std::runtime_error("conversion failed");
    return CString(std::move(wide));
}

} // namespace zel

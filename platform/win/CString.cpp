/*
 * Implements CString's operations over the std::wstring member s_, with positions and counts as
 * int. Out-of-range indexes and counts are clamped, ignored or answered with -1 rather than
 * failing. Most null text arguments count as empty. GetBuffer and GetBufferSetLength hand out a
 * pointer into the string's own storage, and ReleaseBuffer then sets the length.
 */
#include "CString.h"

#include <algorithm>
#include <cwchar>
#include <vector>

CString::CString(const char* text)
{
    if (!text || !*text) return;
    // Asks first for the needed length, terminator included, for a conversion from the thread's
    // ANSI code page.
    int length = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
    if (length <= 1) return;
    s_.resize(static_cast<size_t>(length));
    MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, &s_[0], length);
    // Drops the terminator the conversion wrote: "abc" gives a length of 4, a buffer of 4 and then
    // a length of 3.
    s_.resize(static_cast<size_t>(length - 1));
}

int CString::CompareNoCase(const wchar_t* text) const
{
    return _wcsicmp(s_.c_str(), text ? text : L"");
}

CString CString::Mid(int first, int count) const
{
    int length = GetLength();
    first = std::clamp(first, 0, length);
    // Example: on a 5-character string, Mid(3, 10) becomes first 3 and count 2, and Mid(-2, 1)
    // starts at 0.
    count = std::clamp(count, 0, length - first);
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    int length = GetLength();
    count = std::clamp(count, 0, length);
    // Right(9) of "abc" returns the whole text, and a negative count returns an empty one.
    return CString(s_.substr(static_cast<size_t>(length - count)));
}

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0 || start > GetLength()) return -1;
    size_t at = s_.find(ch, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const wchar_t* text, int start) const
{
    if (!text || start < 0 || start > GetLength()) return -1;
    size_t at = s_.find(text, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const
{
    size_t at = s_.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const wchar_t* chars) const
{
    size_t at = s_.find_first_of(chars ? chars : L"");
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString& CString::MakeLower()
{
    // Paths and names are mostly plain ASCII, whose letters are lowered
    // here: under Wine the system call costs about half a microsecond a text.
    // A text with any other character goes to the system whole.
    const bool ascii = std::all_of(s_.begin(), s_.end(), [](wchar_t ch) { return ch < 0x80; });
    // The system lowering is used as soon as one character is 0x80 or above; an empty string
    // counts as ASCII.
    if (!ascii) {
        CharLowerBuffW(&s_[0], static_cast<DWORD>(s_.size()));
        return *this;
    }
    for (wchar_t& ch : s_)
        if (ch >= L'A' && ch <= L'Z') ch = static_cast<wchar_t>(ch - L'A' + L'a');
    return *this;
}

CString& CString::MakeUpper()
{
    if (!s_.empty()) CharUpperBuffW(&s_[0], static_cast<DWORD>(s_.size()));
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(s_.begin(), s_.end());
    return *this;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::Trim(const wchar_t* chars)
{
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft(const wchar_t* chars)
{
    size_t first = s_.find_first_not_of(chars ? chars : L"");
    // When every character is one to trim, the whole string is erased.
    s_.erase(0, first == std::wstring::npos ? s_.size() : first);
    return *this;
}

CString& CString::TrimRight(const wchar_t* chars)
{
    size_t last = s_.find_last_not_of(chars ? chars : L"");
    s_.erase(last == std::wstring::npos ? 0 : last + 1);
    return *this;
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    if (!oldText || !*oldText) return 0;
    std::wstring from(oldText), to(newText ? newText : L"");
    int count = 0;
    // Searching resumes after the inserted text, so a replacement that contains the old text is
    // not rescanned: "aa" with "a" replaced by "aa" gives "aaaa" and returns 2.
    for (size_t at = s_.find(from); at != std::wstring::npos; at = s_.find(from, at + to.size())) {
        s_.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh)
{
    int count = 0;
    for (wchar_t& ch : s_) {
        if (ch == oldCh) {
            ch = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Remove(wchar_t ch)
{
    size_t before = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, const wchar_t* text)
{
    index = std::clamp(index, 0, GetLength());
    s_.insert(static_cast<size_t>(index), text ? text : L"");
    return GetLength();
}

int CString::Insert(int index, wchar_t ch)
{
    index = std::clamp(index, 0, GetLength());
    s_.insert(s_.begin() + index, ch);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // An index outside the string or a count of 0 or less changes nothing; a count running past
    // the end stops at the end.
    if (index >= 0 && index < GetLength() && count > 0) s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString CString::Tokenize(const wchar_t* delimiters, int& start) const
{
    // Example with "a,b" and ",": start 0 returns "a" and sets start to 2, start 2 returns "b" and
    // sets 3, then start 3 ends with -1 and an empty text.
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    std::wstring delims(delimiters ? delimiters : L"");
    size_t first = s_.find_first_not_of(delims, static_cast<size_t>(start));
    if (first == std::wstring::npos) {
        start = -1;
        return CString();
    }
    size_t end = s_.find_first_of(delims, first);
    if (end == std::wstring::npos) end = s_.size();
    // The delimiter that ended the token is skipped.
    start = static_cast<int>(end < s_.size() ? end + 1 : end);
    return CString(s_.substr(first, end - first));
}

void CString::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::FormatV(const wchar_t* format, va_list args)
{
    s_.clear();
    AppendFormatV(format, args);
}

void CString::AppendFormatV(const wchar_t* format, va_list args)
{
    // The runtime's _vscwprintf/_vsnwprintf keep the Windows meaning of %s in
    // wide formats, whatever stdio flavour the compiler picked.
    va_list copy;
    // The argument list is consumed once for measuring and once for writing, so each pass works on
    // its own copy.
    va_copy(copy, args);
    int length = _vscwprintf(format, copy);
    va_end(copy);
    // An empty result or a formatting error (a negative length) appends nothing.
    if (length <= 0) return;
    // One extra slot holds the terminator that _vsnwprintf writes.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    va_copy(copy, args);
    _vsnwprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    s_.append(buffer.data(), static_cast<size_t>(length));
}

wchar_t* CString::GetBuffer(int minLength)
{
    // Only grows; a smaller minLength keeps the current text and length.
    if (minLength > GetLength()) s_.resize(static_cast<size_t>(minLength));
    return &s_[0];
}

wchar_t* CString::GetBufferSetLength(int length)
{
    s_.resize(static_cast<size_t>(length > 0 ? length : 0));
    return &s_[0];
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means the text ends at the first null written into the buffer, or at the
    // buffer's end; the length can shrink here but never grow.
    if (newLength < 0) newLength = static_cast<int>(wcsnlen(s_.c_str(), s_.size()));
    s_.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

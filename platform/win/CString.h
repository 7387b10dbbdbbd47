// CString: the wide text value of the window library, as a value type over
// std::wstring. Only the members this program uses are provided.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <functional>
#include <string>

class CString {
public:
    CString() = default;
    CString(const wchar_t* text) : s_(text ? text : L"") {}
    CString(const wchar_t* text, int length) : s_(text ? std::wstring(text, length > 0 ? length : 0) : std::wstring()) {}
    explicit CString(wchar_t ch, int count = 1) : s_(count > 0 ? count : 0, ch) {}
    CString(const std::wstring& text) : s_(text) {}
    CString(std::wstring&& text) : s_(std::move(text)) {}
    // Narrow text in the thread's ANSI code page, as the window library converts it.
    explicit CString(const char* text);

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    const wchar_t* GetString() const { return s_.c_str(); }
    operator const wchar_t*() const { return s_.c_str(); }
    const std::wstring& str() const { return s_; }

    wchar_t GetAt(int index) const { return s_.at(static_cast<size_t>(index)); }
    void SetAt(int index, wchar_t ch) { s_.at(static_cast<size_t>(index)) = ch; }
    wchar_t operator[](int index) const { return GetAt(index); }

    CString& operator=(const wchar_t* text) { s_ = text ? text : L""; return *this; }
    CString& operator=(wchar_t ch) { s_.assign(1, ch); return *this; }
    CString& operator+=(const CString& text) { s_ += text.s_; return *this; }
    CString& operator+=(const wchar_t* text) { if (text) s_ += text; return *this; }
    CString& operator+=(wchar_t ch) { s_ += ch; return *this; }
    void Append(const wchar_t* text) { *this += text; }
    void Append(const wchar_t* text, int length) { if (text && length > 0) s_.append(text, length); }
    void AppendChar(wchar_t ch) { s_ += ch; }

    int Compare(const wchar_t* text) const { return s_.compare(text ? text : L""); }
    int CompareNoCase(const wchar_t* text) const;

    CString Mid(int first) const { return Mid(first, GetLength()); }
    CString Mid(int first, int count) const;
    CString Left(int count) const { return Mid(0, count); }
    CString Right(int count) const;

    // Position of the first match at or after start, or -1.
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* text, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* chars) const;

    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(const wchar_t* chars);
    CString& TrimLeft(const wchar_t* chars = L" \t\r\n");
    CString& TrimRight(const wchar_t* chars = L" \t\r\n");

    // Replaces every occurrence; returns how many were replaced.
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Replace(wchar_t oldCh, wchar_t newCh);
    int Remove(wchar_t ch);
    int Insert(int index, const wchar_t* text);
    int Insert(int index, wchar_t ch);
    int Delete(int index, int count = 1);

    // The next token after start that is not made of delimiters; start moves
    // past it, or becomes -1 when no token is left.
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    // printf-style formatting with the Windows C runtime's conventions
    // (%s is a wide text, %hs a narrow one).
    void Format(const wchar_t* format, ...);
    void AppendFormat(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormatV(const wchar_t* format, va_list args);

    // Direct writing: GetBuffer gives room for at least minLength characters;
    // ReleaseBuffer cuts at the given length or at the first null character.
    wchar_t* GetBuffer(int minLength = 0);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const wchar_t* b) { CString r(a); r += b; return r; }
    friend CString operator+(const wchar_t* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, wchar_t b) { CString r(a); r += b; return r; }
    friend CString operator+(wchar_t a, const CString& b) { CString r(a); r += b; return r; }

    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
    friend bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
    friend bool operator!=(const wchar_t* a, const CString& b) { return !(b == a); }
    // Ordering by UTF-16 code unit, as wcscmp does.
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
    friend bool operator>(const CString& a, const CString& b) { return b.s_ < a.s_; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b.s_ < a.s_); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a.s_ < b.s_); }

private:
    std::wstring s_;
};

namespace std {
template <> struct hash<CString> {
    size_t operator()(const CString& s) const { return hash<wstring>()(s.str()); }
};
}

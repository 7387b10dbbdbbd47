// CComBSTR: owns one BSTR (a length-prefixed COM text), freed on destruction.
#pragma once

#include "CString.h"

#include <oleauto.h>

#include <new>
#include <utility>

class CComBSTR {
public:
    CComBSTR() noexcept = default;
    CComBSTR(const wchar_t* text) : str_(Alloc(text, text ? static_cast<UINT>(wcslen(text)) : 0)) {}
    CComBSTR(const CString& text) : str_(Alloc(text.GetString(), static_cast<UINT>(text.GetLength()))) {}
    CComBSTR(const CComBSTR& other) : str_(other.str_ ? Alloc(other.str_, other.Length()) : nullptr) {}
    CComBSTR(CComBSTR&& other) noexcept : str_(other.Detach()) {}
    ~CComBSTR() { Empty(); }

    CComBSTR& operator=(CComBSTR other) noexcept
    {
        std::swap(str_, other.str_);
        return *this;
    }

    operator BSTR() const noexcept { return str_; }
    // For out parameters: the text held so far is freed first.
    BSTR* operator&() noexcept
    {
        Empty();
        return &str_;
    }

    UINT Length() const noexcept { return SysStringLen(str_); }
    bool IsEmpty() const noexcept { return Length() == 0; }
    void Empty() noexcept
    {
        SysFreeString(str_);
        str_ = nullptr;
    }
    void Attach(BSTR text) noexcept
    {
        Empty();
        str_ = text;
    }
    BSTR Detach() noexcept { return std::exchange(str_, nullptr); }
    // The text with its full length, embedded nulls included.
    CString ToString() const { return str_ ? CString(str_, static_cast<int>(Length())) : CString(); }

private:
    static BSTR Alloc(const wchar_t* text, UINT length)
    {
        if (!text) return nullptr;
        BSTR copy = SysAllocStringLen(text, length);
        if (!copy) throw std::bad_alloc();
        return copy;
    }

    BSTR str_ = nullptr;
};

// The error model: CError (lines shown together), CException (one message),
// CAbort (ends an operation silently) and the text of system error codes.
#pragma once

#include "CString.h"

#include <exception>
#include <list>
#include <string>

namespace zel {

class CError {
public:
    void AddHead(const CString& text) { messages_.push_front(text); }
    void AddTail(const CString& text) { messages_.push_back(text); }
    void Clear() { messages_.clear(); }
    // The lines in order, separated by one blank line each.
    CString GetText() const;
    // A modal error box with the system's default caption.
    int Show(HWND owner) const;

private:
    std::list<CString> messages_;
};

class CException : public std::exception {
public:
    explicit CException(const CString& message) : message_(message) {}
    explicit CException(const wchar_t* message) : message_(message) {}
    CException(const CException&) = default;
    ~CException() override = default;
    // The message in the thread's ANSI code page; never throws.
    const char* what() const noexcept override;
    virtual const wchar_t* Message() const { return message_; }

private:
    CString message_;
    mutable std::string narrow_;
};

class CAbort {};

// The system's text for a Win32 error code or an HRESULT.
CString SysErrorMessage(DWORD code);

} // namespace zel

/*
 * Joins CError's lines for display, narrows CException messages lazily for what(), and turns
 * system error codes into text with no trailing line breaks.
 */
#include "Error.h"

#include "Text.h"

#include <stdexcept>

namespace zel {

CString CError::GetText() const
{
    CString text;
    for (const CString& line : messages_) {
        if (text.IsEmpty()) {
            text = line;
        } else {
            text += L"\n\n";
            text += line;
        }
    }
    return text;
}

int CError::Show(HWND owner) const
{
    return MessageBoxW(owner, GetText(), nullptr, MB_ICONERROR | MB_OK);
}

const char* CException::what() const noexcept
{
    // The first call stores the converted text in narrow_, and later calls return that same
    // buffer.
    if (!narrow_.empty()) return narrow_.c_str();
    try {
        narrow_ = ToCodePage(message_, CP_THREAD_ACP);
    } catch (...) {
        // If even the fixed fallback cannot be assigned, narrow_ stays empty and an empty string
        // is returned.
        try {
            narrow_ = "(Failed to convert error message.)";
        } catch (...) {
            // Nothing more can be done without throwing from what().
        }
    }
    return narrow_.c_str();
}

CString SysErrorMessage(DWORD code)
{
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    CString text;
    if (buffer) {
        text = CString(buffer, static_cast<int>(length));
        LocalFree(buffer);
    }
    // System messages end in "\r\n", which is trimmed off here.
    while (!text.IsEmpty() && (text[text.GetLength() - 1] == L'\r' || text[text.GetLength() - 1] == L'\n'))
        text.Delete(text.GetLength() - 1);
    // When the system has no text for the code, it is shown as eight hex digits, for example 5
    // becomes "HRESULT 0x00000005".
    if (length == 0) text.Format(L"HRESULT 0x%8.8x", static_cast<unsigned>(code));
    return text;
}

} // namespace zel

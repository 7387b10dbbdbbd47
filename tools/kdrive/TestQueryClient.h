// The asking side of the program's test questions (TestQuery.h), for the
// driver and for tests that start the program: the question goes to the
// frame of another process, a text answer comes back as WM_COPYDATA to a
// message-only window of the asking thread while the question waits.
#pragma once

#include "TestQuery.h"

#include <windows.h>

#include <string>

namespace TestQueryClient {

// The text of the last WM_COPYDATA answer.
inline std::wstring& LastText()
{
    static std::wstring text;
    return text;
}

inline LRESULT CALLBACK ReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COPYDATA) return DefWindowProcW(window, message, wParam, lParam);
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    std::wstring& text = LastText();
    text.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return TRUE;
}

// The question's result, 0 when the program did not answer within 10 s (or
// does not answer questions: KORVID_TEST is not "1" there). A text answer
// is then in LastText().
inline LRESULT Ask(HWND frame, WPARAM question)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ReplyProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KorvidTestQueryReply";
    RegisterClassW(&windowClass); // fails harmlessly when registered before
    HWND reply = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 windowClass.hInstance, nullptr);
    LastText().clear();
    static const UINT message = RegisterWindowMessageW(KORVID_TEST_QUERY_MESSAGE);
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(frame, message, question, reinterpret_cast<LPARAM>(reply), SMTO_NORMAL,
                             10000, &result))
        result = 0;
    DestroyWindow(reply);
    return static_cast<LRESULT>(result);
}

} // namespace TestQueryClient

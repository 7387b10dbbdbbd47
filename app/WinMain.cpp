// Korvid's entry point: one instance, COM and common controls, the main
// window, and the message loop until the window closes.
#include "ComInitializer.h"
#include "HandleOwner.h"

#include <windows.h>
#include <commctrl.h>

namespace {

const wchar_t* const INSTANCE_MUTEX = L"{C2792531-4DE6-482f-9C35-48156C515BD6}";
const wchar_t* const MAIN_CLASS = L"KorvidMainFrame";
const wchar_t* const TITLE = L"KORVID" L"2.1";

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateMainWindow(HINSTANCE instance)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = MAIN_CLASS;
    if (!RegisterClassExW(&wc)) return nullptr;
    return CreateWindowExW(0, MAIN_CLASS, TITLE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 1000, 700, nullptr,
                           nullptr, instance, nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    CHandleOwner mutex(CreateMutexW(nullptr, FALSE, INSTANCE_MUTEX));
    if (mutex.IsValid() && GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxW(nullptr, L"KORVIDは既に起動しています。", L"情報", MB_OK | MB_ICONINFORMATION);
        return 0;
    }

    // The windows and the controls they host need COM on this thread.
    CComInitializer com;
    if (!com.Succeeded()) return 1;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_COOL_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    int result = 1;
    if (HWND window = CreateMainWindow(instance)) {
        ShowWindow(window, showCommand);
        UpdateWindow(window);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        result = static_cast<int>(msg.wParam);
    }
    return result;
}

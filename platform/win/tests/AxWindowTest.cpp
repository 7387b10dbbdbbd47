/*
 * Tests the ActiveX host window. It must create the browser control in a window of class AtlAxWin
 * and hand out its IWebBrowser2, and it must load the hosting library from the system directory,
 * even when a file of the same name sits beside the test program.
 */
#include "CAxWindow.h"
#include "ComPtr.h"

#include <gtest/gtest.h>

#include <exdisp.h>

#include <string>

TEST(AxWindowTest, HostsTheBrowserControl)
{
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    {
        CAxWindow host;
        RECT rect = {0, 0, 300, 200};
        ASSERT_TRUE(host.Create(parent, rect, L"Shell.Explorer.2", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        wchar_t name[64] = {};
        ::GetClassNameW(host, name, 64);
        EXPECT_STREQ(L"AtlAxWin", name);

        CComPtr<IWebBrowser2> browser;
        EXPECT_EQ(S_OK, host.QueryControl(&browser));
        EXPECT_TRUE(browser);
        // The browser reference is let go before the host is destroyed and OLE is uninitialised.
        browser.Release();
        host.DestroyWindow();
    }
    ::DestroyWindow(parent);
    ::OleUninitialize();
}

// An atl.dll beside the program (the build puts one there) is passed over:
// the host is the system folder's.
TEST(AxWindowTest, LoadsAtlOnlyFromTheSystemFolder)
{
    wchar_t program[MAX_PATH] = {};
    ASSERT_NE(0u, ::GetModuleFileNameW(nullptr, program, MAX_PATH));
    std::wstring planted(program);
    // Keeps the program's folder up to and including its last backslash, then appends the file
    // name.
    planted = planted.substr(0, planted.rfind(L'\\') + 1) + L"atl.dll";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(planted.c_str())) << "no planted atl.dll";

    ASSERT_TRUE(ATL::AtlAxWinInit());
    HMODULE loaded = ::GetModuleHandleW(L"atl.dll");
    ASSERT_TRUE(loaded);
    wchar_t path[MAX_PATH] = {}, system[MAX_PATH] = {};
    ASSERT_NE(0u, ::GetModuleFileNameW(loaded, path, MAX_PATH));
    ASSERT_NE(0u, ::GetSystemDirectoryW(system, MAX_PATH));
    // Only the system directory's length is compared, case ignored, so the loaded path must begin
    // with it.
    EXPECT_EQ(0, ::_wcsnicmp(path, system, wcslen(system))) << path;
}

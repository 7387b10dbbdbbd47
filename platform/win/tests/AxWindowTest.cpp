#include "CAxWindow.h"
#include "ComPtr.h"

#include <gtest/gtest.h>

#include <exdisp.h>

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
        browser.Release();
        host.DestroyWindow();
    }
    ::DestroyWindow(parent);
    ::OleUninitialize();
}

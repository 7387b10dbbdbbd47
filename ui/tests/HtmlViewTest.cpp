// The test server's sockets header must come before the system's.
#include "LocalHttpServer.h"

#include "ComApartment.h"
#include "ComBSTR.h"
#include "ComVariant.h"
#include "HtmlView.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wine's browser control navigates but has no engine to render with; what
// the control was asked to open is what can be checked.
TEST(HtmlViewTest, HostsTheBrowserHiddenAndNavigates)
{
    OleApartment ole;
    ClearProxyVariables();
    ViewHost host(400, 300);
    CHtmlView view;
    ASSERT_TRUE(view.Create(host.Window(), RECT{0, 0, 400, 300}));
    wchar_t name[64] = {};
    ::GetClassNameW(view, name, 64);
    EXPECT_STREQ(L"AtlAxWin", name);
    const DWORD style = view.GetStyle();
    EXPECT_EQ(static_cast<DWORD>(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              style & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_POPUP));
    EXPECT_FALSE(::IsWindowVisible(view));
    EXPECT_EQ(host.Window(), ::GetParent(view));

    CComPtr<IWebBrowser2> browser = view.GetWebBrowser();
    ASSERT_TRUE(browser);
    LocalHttpServer server([](LocalHttpServer&, SOCKET client, const std::string&) {
        LocalHttpServer::SendAll(client, LocalHttpServer::Response(200, "<html><body>store</body></html>"));
    });
    const CString url = CString(("http://127.0.0.1:" + std::to_string(server.Port()) + "/go/a").c_str());
    CComVariant none;
    EXPECT_EQ(S_OK, browser->Navigate(CComBSTR(url), &none, &none, &none, &none));
    ViewHost::Pump(300);
    CComBSTR location;
    ASSERT_EQ(S_OK, browser->get_LocationURL(&location));
    EXPECT_EQ(url, location.ToString());

    browser.Release();
    view.DestroyWindow();
}

} // namespace

// The editor's store side on a running application: the banner at the foot
// of the tree with the adverts of a local store, its events, the advert a
// visit of the store tab shows, the hidden browser that opens the store's
// pages in place of the list, the download stopped with the views, and an
// editor whose browser cannot be made.
#include "AdvertServer.h"
#include "AppTestSupport.h"
#include "Application.h"
#include "CStringPrint.h"
#include "ComApartment.h"
#include "ComBSTR.h"
#include "ContentRootNode.h"
#include "Editor.h"
#include "ErrorBox.h"
#include "PictureBytes.h"
#include "QuindLane.h"
#include "TextTable.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Names the store's server of the applications made while it lives.
class StoreSetting {
public:
    explicit StoreSetting(const CStoreServer& server) { Set(server.scheme + L"://" + server.host); }
    ~StoreSetting() { Set(UNREACHABLE_STORE); }
    StoreSetting(const StoreSetting&) = delete;
    StoreSetting& operator=(const StoreSetting&) = delete;

private:
    static void Set(const CString& value) { ::SetEnvironmentVariableW(L"KORVID_STORE_SERVER", value); }
};

int Height(const RECT& rect) { return rect.bottom - rect.top; }

bool HasVisibleStyle(HWND window) { return (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// An application with its frame shown (not active) and error boxes recorded,
// whose store is the given server; the editor is created by the test.
class StoreApplication {
public:
    explicit StoreApplication(const CStoreServer& server) : setting_(server)
    {
        ClearProxyVariables();
        previousHandler_ = SetErrorBoxHandler([this](HWND, const CString& text) { boxes.push_back(text); });
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        app.UpdateNames();
        if (app.GetMainForm().CreateEx())
            app.GetMainForm().SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

    ~StoreApplication()
    {
        editor().Destroy();
        if (app.GetMainForm().IsWindow()) app.GetMainForm().DestroyWindow();
        SetErrorBoxHandler(previousHandler_);
    }

    bool Create()
    {
        const bool created = editor().Create(app.GetMainForm().m_hWnd);
        if (created) {
            app.GetMainForm().m_hWndClient = editor().GetBaseView()->m_hWnd;
            app.GetMainForm().UpdateLayout();
        }
        return created;
    }

    CEditor& editor() { return *app.GetEditor(); }

    // Where the view sits in the frame's client area.
    RECT Placed(HWND view)
    {
        RECT rect = {};
        ::GetWindowRect(view, &rect);
        ::MapWindowPoints(nullptr, app.GetMainForm().m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // Pumps messages until the banner's download has been collected.
    bool WaitForBanners(DWORD milliseconds = 20000)
    {
        const ULONGLONG end = ::GetTickCount64() + milliseconds;
        while (editor().GetBannerView()->IsDownloading() && ::GetTickCount64() < end) ViewHost::Pump(20);
        return !editor().GetBannerView()->IsDownloading();
    }

private:
    ComApartment com_;
    StoreSetting setting_;

public:
    CApplication app;
    std::vector<CString> boxes;

private:
    ErrorBoxHandler previousHandler_;
};

// The browser's address once it has taken the one asked for, or what it
// shows when the time is up.
CString WaitForLocation(IWebBrowser2* browser, const CString& url)
{
    CString shown;
    const ULONGLONG end = ::GetTickCount64() + 10000;
    do {
        ViewHost::Pump(50);
        CComBSTR location;
        if (browser->get_LocationURL(&location) == S_OK) shown = location.ToString();
    } while (shown != url && ::GetTickCount64() < end);
    return shown;
}

} // namespace

TEST(EditorHtmlTest, TheBannerShowsWithTheStoreAndItsClickOpensThePageInPlaceOfTheList)
{
    AdvertServer server;
    server.files = {{"/a.bmp", MakeBmp(120, 40, RGB(200, 30, 30))}, {"/b.bmp", MakeBmp(120, 60, RGB(30, 200, 30))}};
    server.SetList("0", {"/a.bmp", "/b.bmp"});
    const CString linkA = CString(server.Url("/go/a.bmp").c_str());
    const CString linkB = CString(server.Url("/go/b.bmp").c_str());
    StoreApplication store(server.Store());
    ASSERT_TRUE(store.Create());
    CEditor& editor = store.editor();
    std::shared_ptr<CBannerView> banner = editor.GetBannerView();
    std::shared_ptr<CQuindLane> quindLane = store.app.GetQuindLane();
    const HWND base = editor.GetBaseView()->m_hWnd;

    // Both views under the base view: the banner with the others, the browser's host hidden.
    ASSERT_TRUE(banner->IsWindow());
    EXPECT_EQ(base, banner->GetParent());
    EXPECT_TRUE(HasVisibleStyle(*banner));
    ASSERT_TRUE(editor.GetHtmlView());
    const HWND html = editor.GetHtmlView()->m_hWnd;
    EXPECT_EQ(base, ::GetParent(html));
    EXPECT_FALSE(HasVisibleStyle(html));
    CComPtr<IWebBrowser2> browser = editor.GetWebBrowser();
    ASSERT_TRUE(browser);
    EXPECT_TRUE(banner->IsDownloading()) << "started with the views";

    // A store node selected before the adverts arrive: they appear at the
    // tree's foot when they do, and the hidden link follows the banner shown.
    store.app.SelectNode(quindLane->GetRoot());
    EXPECT_EQ(0, Height(store.Placed(*banner)));
    ASSERT_TRUE(store.WaitForBanners());
    ASSERT_EQ(2, banner->GetPictureCount());
    EXPECT_EQ(CEditor::PANE_BANNER, editor.m_paneBits);
    const RECT bannerRect = store.Placed(*banner);
    EXPECT_EQ(banner->GetPreferredHeight(), Height(bannerRect));
    EXPECT_EQ(store.Placed(*editor.GetTreeView()).bottom, bannerRect.top);
    EXPECT_EQ(store.Placed(*editor.GetBookmarkBar()).top, bannerRect.bottom);
    ASSERT_TRUE(quindLane->GetBannerLink());
    EXPECT_EQ(linkA, quindLane->GetBannerLink()->url);
    banner->ShowNextBanner();
    EXPECT_EQ(linkB, quindLane->GetBannerLink()->url);

    // A click on the picture opens its page in the browser, over the list header and the list.
    RECT client = {};
    banner->GetClientRect(&client);
    ViewHost::Click(*banner, client.right / 2, client.bottom - 10);
    EXPECT_EQ(TreeNodePtr(quindLane->GetBannerLink()), store.app.GetSelectedNode());
    EXPECT_EQ(CEditor::PANE_HTML | CEditor::PANE_BANNER, editor.m_paneBits);
    EXPECT_TRUE(editor.m_pageOpened);
    EXPECT_TRUE(HasVisibleStyle(html));
    EXPECT_FALSE(HasVisibleStyle(*editor.GetListView()));
    EXPECT_FALSE(HasVisibleStyle(*editor.GetListHeaderView()));
    const RECT htmlRect = store.Placed(html);
    EXPECT_EQ(store.Placed(*editor.GetListHeaderView()).top, htmlRect.top);
    EXPECT_EQ(store.Placed(*editor.GetListView()).left, htmlRect.left);
    EXPECT_EQ(store.Placed(*editor.GetListView()).right, htmlRect.right);
    EXPECT_EQ(store.Placed(*editor.GetListView()).bottom, htmlRect.bottom);
    EXPECT_EQ(linkB, WaitForLocation(browser, linkB));

    // The close box hides the banner; the tree reaches the bookmark bar again.
    const RECT close = banner->GetCloseButtonRect();
    ViewHost::Click(*banner, close.left + 6, close.top + 6);
    EXPECT_FALSE(editor.m_bannerShown);
    EXPECT_EQ(0, Height(store.Placed(*banner)));
    EXPECT_EQ(store.Placed(*editor.GetBookmarkBar()).top, store.Placed(*editor.GetTreeView()).bottom);

    // A content folder brings the list back and hides the browser.
    store.app.SelectNode(store.app.GetContentRoot());
    EXPECT_EQ(0, editor.m_paneBits);
    EXPECT_FALSE(HasVisibleStyle(html));
    EXPECT_TRUE(HasVisibleStyle(*editor.GetListView()));
    EXPECT_TRUE(store.boxes.empty());
}

// Each visit of the store tab shows the next advert when the advert list
// sets no rotation interval; with one, only its timer moves them on.
TEST(EditorHtmlTest, TheStoreTabShowsTheNextAdvertUnlessTheyRotate)
{
    for (const auto& [interval, moves] : {std::pair<std::string, bool>{"0", true}, {"60000", false}}) {
        SCOPED_TRACE(interval);
        AdvertServer server;
        server.files = {{"/a.bmp", MakeBmp(120, 40, RGB(200, 30, 30))}, {"/b.bmp", MakeBmp(120, 40, RGB(30, 200, 30))}};
        server.SetList(interval, {"/a.bmp", "/b.bmp"});
        StoreApplication store(server.Store());
        ASSERT_TRUE(store.Create());
        ASSERT_TRUE(store.WaitForBanners());
        std::shared_ptr<CBannerView> banner = store.editor().GetBannerView();
        ASSERT_EQ(2, banner->GetPictureCount());
        store.editor().SelectTab(TAB_CONTENTS);
        const int first = banner->GetCurrent();
        const int next = moves ? 1 - first : first;
        store.editor().SelectTab(TAB_STORE);
        EXPECT_EQ(next, banner->GetCurrent());
        // A click on the tab already shown is no visit.
        store.editor().SelectTab(TAB_STORE);
        EXPECT_EQ(next, banner->GetCurrent());
    }
}

// Pages of other servers stay closed, even when a link node carries one.
TEST(EditorHtmlTest, TheBrowserOpensOnlyTheStoresPages)
{
    LocalHttpServer other([](LocalHttpServer&, SOCKET client, const std::string&) {
        LocalHttpServer::SendAll(client, LocalHttpServer::Response(200, "<html></html>"));
    });
    AdvertServer server;
    StoreApplication store(server.Store());
    ASSERT_TRUE(store.Create());
    std::shared_ptr<CQuindLane> quindLane = store.app.GetQuindLane();
    EXPECT_EQ(CString(server.Url("/ql/do/search/fx").c_str()), quindLane->GetLink(0)->url);

    quindLane->SetBannerUrl(CString(("http://127.0.0.1:" + std::to_string(other.Port()) + "/x").c_str()));
    store.app.SelectNode(quindLane->GetBannerLink());
    ViewHost::Pump(500);
    EXPECT_EQ(0, other.Connections());
    EXPECT_FALSE(store.editor().m_pageOpened);

    store.app.SelectNode(quindLane->GetLink(0));
    EXPECT_TRUE(store.editor().m_pageOpened);
    EXPECT_EQ(quindLane->GetLink(0)->url, WaitForLocation(store.editor().GetWebBrowser(), quindLane->GetLink(0)->url));
}

TEST(EditorHtmlTest, DestroyStopsTheBannersDownloadAndReleasesTheBrowser)
{
    HANDLE asked = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    LocalHttpServer trickling(TricklingList(asked));
    StoreApplication store(LocalStore(trickling.Port()));
    ASSERT_TRUE(store.Create());
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(asked, 10000));
    const HWND html = store.editor().GetHtmlView()->m_hWnd;

    store.editor().Destroy();
    EXPECT_FALSE(store.editor().GetBannerView()->IsDownloading());
    EXPECT_FALSE(::IsWindow(html));
    EXPECT_FALSE(store.editor().GetHtmlView());
    EXPECT_FALSE(store.editor().GetWebBrowser());
    EXPECT_FALSE(store.editor().m_openPage);
    EXPECT_FALSE(store.editor().IsCreated());
    EXPECT_FALSE(::IsWindow(store.app.GetHiddenWindow()));
    ::CloseHandle(asked);
}

// Without its browser the editor is not made: every window goes again, no
// download starts, and a later Create with the browser succeeds.
TEST(EditorHtmlTest, ABrowserThatCannotBeMadeFailsTheCreateAndLeavesNothing)
{
    AdvertServer server;
    StoreApplication store(server.Store());
    const struct {
        const char* name;
        const wchar_t* control;
    } cases[] = {
        {"no such control", L"Korvid.NoSuchControl"},
        {"a control that is no browser", L"WMPlayer.OCX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.editor().m_browserControl = c.control;
        EXPECT_FALSE(store.Create());
        EXPECT_FALSE(store.editor().IsCreated());
        EXPECT_FALSE(::GetWindow(store.app.GetMainForm().m_hWnd, GW_CHILD)) << "a view was left behind";
        EXPECT_FALSE(store.editor().GetBannerView()->IsWindow());
        EXPECT_FALSE(store.editor().GetBannerView()->IsDownloading());
        EXPECT_FALSE(store.editor().GetWebBrowser());
        EXPECT_FALSE(store.editor().m_openPage);
        EXPECT_FALSE(::IsWindow(store.app.GetHiddenWindow()));
    }
    EXPECT_EQ(0, server.Server().Connections());

    store.editor().m_browserControl = CHtmlView::BROWSER_CONTROL;
    ASSERT_TRUE(store.Create());
    EXPECT_TRUE(store.editor().GetWebBrowser());
    EXPECT_TRUE(store.editor().m_openPage);
    EXPECT_TRUE(store.boxes.empty());
}

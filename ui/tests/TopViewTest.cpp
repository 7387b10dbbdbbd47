/*
 * Checks CTopView, the bar hosted in a ViewHost window with fake services, through its geometry,
 * image choice, painting and window messages. Before each test the fixture loads English texts,
 * sends page openings into `opened`, and creates the view 1000 pixels wide and GetHeight() tall.
 * Some tests call members directly, such as GetTabRect, TabStripImage and FilterHistory. Others
 * send messages to the view or to its search edit and then check callbacks, focus and the history
 * list. Pixel tests call Redraw and then capture the result with ViewHost::Paint or
 * ViewHost::Screen.
 */
#include "FakeViewServices.h"
#include "SkinImages.h"
#include "TextTable.h"
#include "TopView.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class TopViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // texts is not a fixture member, so a language loaded by one test would carry into the
        // next one without this reload and the one in TearDown.
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        // Logo clicks land in `opened` instead of opening a page, which lets
        // PressesRaiseTabsLogoAndContextMenu count them.
        view.m_openPage = [this](const CString& page) { opened.push_back(page); };
        RECT rect = {0, 0, 1000, CTopView::GetHeight()};
        ASSERT_TRUE(view.Create(host.Window(), rect, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN));
    }
    void TearDown() override { texts.Load(CTextTable::LANGUAGE_ENGLISH); }
    // Packs x and y into lParam the way mouse messages expect, and passes the button flags such as
    // MK_LBUTTON in wParam.
    void Send(UINT message, int x, int y, WPARAM keys = 0)
    {
        ::SendMessageW(view, message, keys, MAKELPARAM(x, y));
    }
    // Keys go straight to the search edit, so each test exercises the edit's own handling of Down,
    // Up, Return and Escape rather than the bar's.
    void Key(UINT key) { ::SendMessageW(view.GetSearchEdit(), WM_KEYDOWN, key, 0); }
    // Reads at most 255 characters plus the terminator, which is enough for the short words used
    // here.
    CString EditText()
    {
        wchar_t text[256] = {};
        ::GetWindowTextW(view.GetSearchEdit(), text, 256);
        return text;
    }
    bool ListShown() { return view.GetHistoryList().IsWindowVisible() != FALSE; }

    ViewHost host{1100, 300};
    FakeViewServices services;
    // services is declared first, so it is built before the view that receives it and destroyed
    // after it.
    CTopView view{services};
    std::vector<CString> opened;
};

// Tabs 1 to 4 are checked in both layouts and both languages, and tabs 0 and 5 must give an empty
// rectangle. Every tab spans y 34 to 64, the bottom 30 pixels of the 64-pixel bar. Wide tab 1 runs
// from 7 to 150, so it is 143 wide, while slim tab 1 is only 49 wide. Only wide tab 4 depends on
// the language: its left edge moves from 669 to 709.
TEST_F(TopViewTest, TabRectanglesInBothLayoutsAndLanguages)
{
    EXPECT_EQ(64, CTopView::GetHeight());
    const struct {
        bool slim;
        int language;
        int tab;
        RECT rect;
    } cases[] = {
        {false, 0, 1, {7, 34, 150, 64}},    {false, 0, 2, {150, 34, 296, 64}}, {false, 0, 3, {296, 34, 442, 64}},
        {false, 0, 4, {669, 34, 793, 64}},  {false, 1, 4, {709, 34, 793, 64}}, {true, 0, 1, {7, 34, 56, 64}},
        {true, 0, 2, {56, 34, 108, 64}},    {true, 0, 3, {108, 34, 160, 64}},  {true, 0, 4, {805, 34, 853, 64}},
        {true, 1, 4, {805, 34, 853, 64}},   {false, 0, 0, {0, 0, 0, 0}},       {false, 0, 5, {0, 0, 0, 0}},
    };
    // RECT has no operator==, so each of the four fields is compared on its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slim " << c.slim << " language " << c.language << " tab " << c.tab);
        texts.Load(c.language);
        view.SetSlimLayout(c.slim);
        const RECT rect = view.GetTabRect(c.tab);
        EXPECT_EQ(c.rect.left, rect.left);
        EXPECT_EQ(c.rect.top, rect.top);
        EXPECT_EQ(c.rect.right, rect.right);
        EXPECT_EQ(c.rect.bottom, rect.bottom);
    }
}

// The strip image is chosen from the pair of current and hot tab. Hovering over the current tab
// gives the same index as no hover: current 1 with hot 0 or hot 1 both give 107. For current 2,
// hot 4 gives the same index as hot 2.
TEST_F(TopViewTest, TabStripFollowsCurrentAndHotTab)
{
    const struct {
        int current, hot, image;
    } cases[] = {
        {0, 0, 103}, {0, 1, 104}, {0, 3, 106}, {4, 2, 105}, {1, 0, 107}, {1, 1, 107}, {1, 2, 108},
        {1, 3, 109}, {2, 1, 111}, {2, 2, 110}, {2, 4, 110}, {3, 1, 114}, {3, 2, 115}, {3, 3, 113},
    };
    for (const auto& c : cases) {
        // Both members are written directly, which skips the mouse tracking that would normally
        // set them.
        view.m_currentTab = c.current;
        view.m_hotTab = c.hot;
        EXPECT_EQ(c.image, view.TabStripImage()) << c.current << " " << c.hot;
    }
}

// The slim cut of image 107 is 174 wide and 30 high. A second request returns the same pointer, so
// the cuts are cached per image index.
TEST_F(TopViewTest, SlimCutsAreNarrowerAndCached)
{
    CTopView::ImagePtr slim = view.GetSlimTabImage(107);
    ASSERT_TRUE(slim);
    EXPECT_EQ(456 - 282, slim->GetWidth());
    EXPECT_EQ(30, slim->GetHeight());
    EXPECT_EQ(slim, view.GetSlimTabImage(107));
    CTopView::ImagePtr cut = CTopView::CutSkinImage(*GetSkinImage(57), 20, 70);
    ASSERT_TRUE(cut);
    EXPECT_EQ(116, cut->GetWidth());
}

// A level of 0.5 lights 52 columns and 1 lights 104. Values above 1 stop at 104, and values below
// 0 or NaN light none.
TEST_F(TopViewTest, MetersClampTheirLevels)
{
    // Row 2 of the upper bar: count the columns that differ from an empty meter.
    services.levels[0] = 0;
    // A painting at level 0 is the baseline, so every column that differs from it counts as lit.
    view.Redraw();
    const ViewPixels empty = ViewHost::Paint(view);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double level;
        int columns;
    } cases[] = {{0, 0}, {0.5, 52}, {1, 104}, {1.5, 104}, {-0.5, 0}, {nan, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        services.levels[0] = c.level;
        services.levels[1] = c.level;
        view.Redraw();
        const ViewPixels pixels = ViewHost::Paint(view);
        int columns = 0;
        // The scan covers 116 columns from x 107, which is wider than a full meter, so any drawing
        // past 104 columns would also be counted.
        for (int x = 107; x < 107 + 116; ++x) columns += pixels.At(x, 9) != empty.At(x, 9);
        EXPECT_EQ(c.columns, columns);
    }
}

// "Drum" fails "dr" because matching is case sensitive. The two matches keep the order of the
// history, and a filter with no match empties the list.
TEST_F(TopViewTest, HistoryFiltersCaseSensitivelyInHistoryOrder)
{
    view.SetSearchHistory({L"drum loop", L"Drum", L"drums"});
    EXPECT_EQ(3u, view.GetHistoryList().m_items.size());
    view.FilterHistory(L"dr");
    ASSERT_EQ(2u, view.GetHistoryList().m_items.size());
    EXPECT_EQ(CString(L"drum loop"), view.GetHistoryList().m_items[0]);
    EXPECT_EQ(CString(L"drums"), view.GetHistoryList().m_items[1]);
    view.FilterHistory(L"x");
    EXPECT_TRUE(view.GetHistoryList().m_items.empty());
}

// The search edit must own the focus: Escape later checks that focus moves to the bar and that the
// text the edit held when it got the focus (empty) comes back.
TEST_F(TopViewTest, KeysWalkTheHistoryAndSearch)
{
    std::vector<CString> searches;
    view.SetOnSearch([&](CString text) { searches.push_back(text); });
    view.SetSearchHistory({L"drum loop", L"Drum", L"drums"});
    view.GetSearchEdit().SetFocus();
    ASSERT_EQ(::GetFocus(), view.GetSearchEdit().m_hWnd);
    // Setting the text sends the edit's change notification, which filters the history down to two
    // items and shows the list.
    view.GetSearchEdit().SetWindowText(L"dr");
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(2u, view.GetHistoryList().m_items.size());

    // Down copies the chosen item into the edit without filtering again, otherwise "drum loop"
    // would shrink the list to one item.
    Key(VK_DOWN);
    EXPECT_EQ(0, view.GetHistoryList().GetCurSel());
    EXPECT_EQ(CString(L"drum loop"), EditText());
    EXPECT_EQ(2u, view.GetHistoryList().m_items.size()) << "no refilter";
    Key(VK_UP);
    EXPECT_EQ(-1, view.GetHistoryList().GetCurSel());
    EXPECT_EQ(CString(L"drum loop"), EditText());

    // Two Downs select index 1, "drums". The first Return only accepts it into the edit and hides
    // the list, and the second Return, with the list hidden, raises the search.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(CString(L"drums"), EditText());
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(searches.empty());
    Key(VK_RETURN);
    ASSERT_EQ(1u, searches.size());
    EXPECT_EQ(CString(L"drums"), searches[0]);

    // The full text of the only matching word hides the list.
    view.GetSearchEdit().SetWindowText(L"drum");
    EXPECT_TRUE(ListShown());
    // "drums" is now the only match and equals the whole text, so the list hides. "drum" still
    // matched two entries and kept it shown.
    view.GetSearchEdit().SetWindowText(L"drums");
    EXPECT_FALSE(ListShown());

    // Escape with the list hidden: the text at focus comes back and the bar takes the focus.
    Key(VK_ESCAPE);
    // The edit was empty when it took the focus on the line above the first SetWindowText.
    EXPECT_EQ(CString(L""), EditText());
    EXPECT_EQ(::GetFocus(), view.m_hWnd);
}

TEST_F(TopViewTest, PressesRaiseTabsLogoAndContextMenu)
{
    std::vector<int> tabs;
    std::vector<POINT> menus;
    view.SetOnTabClick([&](CTabType tab) { tabs.push_back(tab); });
    view.SetOnContextMenu([&](POINT point) { menus.push_back(point); });
    // In the wide English layout, x 200 lies in tab 2 (150 to 296) and x 700 in tab 4 (669 to
    // 793). x 500 falls in the gap after tab 3, so it raises nothing.
    Send(WM_LBUTTONDOWN, 200, 50, MK_LBUTTON);
    Send(WM_LBUTTONUP, 200, 50);
    Send(WM_LBUTTONDOWN, 700, 50, MK_LBUTTON);
    Send(WM_LBUTTONUP, 700, 50);
    Send(WM_LBUTTONDOWN, 500, 50, MK_LBUTTON);
    Send(WM_LBUTTONUP, 500, 50);
    EXPECT_EQ((std::vector<int>{TAB_BOOKMARK, TAB_TRASHCAN}), tabs);

    // y 10 is above the tab strip, which starts at y 34; a click there opens the services' home
    // page.
    Send(WM_LBUTTONDOWN, 20, 10, MK_LBUTTON);
    Send(WM_LBUTTONUP, 20, 10);
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(services.homePage, opened[0]);
    // The release is away from the press point, so no page opens: a click needs both its press and
    // its release there.
    Send(WM_LBUTTONDOWN, 20, 10, MK_LBUTTON);
    Send(WM_LBUTTONUP, 300, 10);
    EXPECT_EQ(1u, opened.size());

    // The right press alone raises no menu. The release raises it at its own point converted to
    // screen coordinates, and only x is compared.
    Send(WM_RBUTTONDOWN, 20, 10, MK_RBUTTON);
    EXPECT_TRUE(menus.empty());
    Send(WM_RBUTTONUP, 600, 20);
    ASSERT_EQ(1u, menus.size());
    POINT expected = {600, 20};
    ::ClientToScreen(view, &expected);
    EXPECT_EQ(expected.x, menus[0].x);
}

// The handler returns TRUE only when wParam is the bar's own window. For the search edit it
// returns FALSE, so the edit's cursor is left alone.
TEST_F(TopViewTest, CursorOnlyForItsOwnWindow)
{
    EXPECT_TRUE(::SendMessageW(view, WM_SETCURSOR, reinterpret_cast<WPARAM>(view.m_hWnd), HTCLIENT));
    EXPECT_FALSE(::SendMessageW(view, WM_SETCURSOR, reinterpret_cast<WPARAM>(view.GetSearchEdit().m_hWnd), HTCLIENT));
}

TEST_F(TopViewTest, ScreenshotsInBothLayoutsAndLanguages)
{
    // Putting L"" in front of the macro's literal makes the whole string wide. CreateDirectoryW
    // fails harmlessly when the folder already exists.
    const CString screenshots = CString(L"" KORVID_SCREENSHOT_DIR);
    ::CreateDirectoryW(screenshots.GetString(), nullptr);
    services.levels[0] = 0.7;
    services.levels[1] = 0.4;
    view.m_currentTab = TAB_CONTENTS;
    const struct {
        bool slim;
        int language;
        const wchar_t* name;
    } shots[] = {{false, 0, L"\\top-view.png"},
                 {true, 0, L"\\top-view-slim.png"},
                 {false, 1, L"\\top-view-ja.png"},
                 {true, 1, L"\\top-view-slim-ja.png"}};
    for (const auto& shot : shots) {
        texts.Load(shot.language);
        view.SetSlimLayout(shot.slim);
        view.Redraw();
        EXPECT_TRUE(ViewHost::Screen(view).SavePng(screenshots + shot.name));
    }
}

} // namespace

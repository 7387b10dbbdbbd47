/*
 * Checks CTreeHeaderView, a header 200 pixels wide whose hide button sits at its right edge.
 * Pressing and then releasing over the button raises the close callback, counted in `closes`.
 * While the tree pane is shown, a press in the header's last 5 pixels resizes the pane, recorded
 * in services.treeWidths. Painting must show a caption that changes with the loaded language and a
 * button that appears only when m_buttonShown is set. Every mouse message uses y 8, so only x
 * varies.
 */
#include "FakeViewServices.h"
#include "ListHeaderView.h"
#include "SkinImages.h"
#include "TextTable.h"
#include "TreeHeaderView.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

namespace {

class TreeHeaderViewTest : public ::testing::Test {
public:
    void SetUp() override
    {
        texts.Load(0);
        RECT rect = {0, 0, WIDTH, CListHeaderView::GetHeight()};
        ASSERT_TRUE(header.Create(host.Window(), rect));
        // `closes` is reset by each case; this lambda is the only thing that raises it.
        header.SetOnClose([this] { ++closes; });
    }
    void TearDown() override { texts.Load(0); }

    void Send(UINT message, int x, WPARAM keys = 0) { ::SendMessageW(header, message, keys, MAKELPARAM(x, 8)); }

    static constexpr int WIDTH = 200;
    ViewHost host{WIDTH + 20, 40};
    FakeViewServices services;
    CTreeHeaderView header{services};
    int closes = 0;
};

// The mode column is GetMouseMode during the press. Pressing the button gives 1, pressing in the
// resize edge gives 2, and after every release it is back to 0.
TEST_F(TreeHeaderViewTest, ButtonClosesOnlyOnAReleaseOverItAndTheEdgeResizesThePane)
{
    const RECT button = header.GetHideButtonRect();
    // The button's width is the width of skin image 51, so its left edge is 200 minus that width.
    EXPECT_EQ(WIDTH - GetSkinImage(51)->GetWidth(), button.left);
    EXPECT_EQ(WIDTH, button.right);
    EXPECT_EQ(CListHeaderView::GetHeight(), button.bottom);
    const int onButton = button.left + 3;
    // x 197 lies both on the button and inside 195 to 199, the last 5 pixels. The case table shows
    // that resizing wins only while the tree is shown.
    const int edge = WIDTH - 3; // over the button and in the last 5 pixels

    const struct {
        const char* name;
        bool treeShown, buttonShown;
        int press, move, release;
        int mode; // during the press
        int closes;
        size_t resizes;
    } cases[] = {
        {"press, move and release over the button", true, true, onButton, onButton, onButton, 1, 1, 0},
        {"released outside the button", true, true, onButton, 50, 50, 1, 0, 0},
        {"pressed outside, released over it", true, true, 50, onButton, onButton, 0, 0, 0},
        {"the last 5 pixels resize over the button", true, true, edge, edge, edge, 2, 0, 1},
        {"no resizing while the pane is hidden", false, true, edge, edge, edge, 1, 1, 0},
        {"a hidden button does nothing", false, false, onButton, onButton, onButton, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.treeShown = c.treeShown;
        // Cleared so that each case counts only the resizes its own press causes.
        services.treeWidths.clear();
        header.m_buttonShown = c.buttonShown;
        closes = 0;
        Send(WM_LBUTTONDOWN, c.press, MK_LBUTTON);
        EXPECT_EQ(c.mode, header.GetMouseMode());
        Send(WM_MOUSEMOVE, c.move, MK_LBUTTON);
        Send(WM_LBUTTONUP, c.release);
        EXPECT_EQ(c.closes, closes);
        EXPECT_EQ(c.resizes, services.treeWidths.size());
        EXPECT_EQ(0, header.GetMouseMode());
        // A move with no button held, far from the button, ends each case before the next press.
        Send(WM_MOUSEMOVE, 10);
    }
}

TEST_F(TreeHeaderViewTest, PaintShowsButtonAndCaptionThatFollowsTheLanguage)
{
    header.m_buttonShown = true;
    header.Invalidate();
    const ViewPixels english = ViewHost::Paint(header);
    // The caption lies in the left 100 columns; white pixels there show that text was drawn.
    int white = 0;
    for (int y = 0; y < english.height; ++y)
        for (int x = 0; x < 100; ++x) white += english.At(x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 10) << "the caption";
    EXPECT_EQ(RGB(210, 210, 191), english.At(100, english.height - 1));

    texts.Load(1);
    header.Invalidate();
    const ViewPixels japanese = ViewHost::Paint(header);
    // Loading language 1 must change the caption pixels while the button column at x 190 stays
    // identical above the bottom row.
    int differing = 0;
    for (int y = 0; y < english.height; ++y)
        for (int x = 0; x < 100; ++x) differing += english.At(x, y) != japanese.At(x, y);
    EXPECT_GT(differing, 10);
    for (int y = 0; y < english.height - 1; ++y)
        EXPECT_EQ(english.At(WIDTH - 10, y), japanese.At(WIDTH - 10, y)) << "the button stays";

    header.m_buttonShown = false;
    header.Invalidate();
    const ViewPixels hidden = ViewHost::Paint(header);
    // With m_buttonShown cleared, the same column must differ somewhere above the bottom row.
    int changed = 0;
    for (int y = 0; y < english.height - 1; ++y) changed += hidden.At(WIDTH - 10, y) != japanese.At(WIDTH - 10, y);
    EXPECT_GT(changed, 0) << "no button drawn";
}

} // namespace

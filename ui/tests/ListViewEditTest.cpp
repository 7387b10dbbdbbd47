/*
 * Tests in-place editing of list cells: when a slow second click or F2 opens an edit box, where
 * the box sits and how wide it grows, and how Enter, Escape, losing focus or a click commit or
 * drop the edit. The fixture builds on ListViewFixture. It fills the list with five items, counts
 * begin and end notifications, and records each committed edit with its item, column and text. The
 * timing tests pump messages with ViewHost::Pump, so the list's delayed open can fire.
 */
#include "CStringPrint.h"
#include "ListViewFixture.h"
#include "WindowUtil.h"

namespace {

class ListViewEditTest : public ListViewFixture {
protected:
    void SetUp() override
    {
        ListViewFixture::SetUp();
        items = MakeItems(5);
        // begins and ends count notifications, while edits records every committed value in order.
        list->SetOnBeginEdit([this] { ++begins; });
        list->SetOnEndEdit([this] { ++ends; });
        list->SetOnEdit([this](ListItemPtr item, ListColumnPtr column, CString text) {
            edits.push_back({item, column, text});
        });
        list->SetItems(items);
        list->Redraw();
        // The list starts focused. Without focus, a click on a selected row only focuses, as the
        // test below shows.
        list->SetFocus();
    }

    // x inside a column: Time 0-59, File name 60-179, Memo 180-279.
    void Click(int index, int x = 70, UINT down = WM_LBUTTONDOWN)
    {
        ::SendMessageW(*list, down, MK_LBUTTON, MAKELPARAM(x, RowCentre(index)));
        ::SendMessageW(*list, WM_LBUTTONUP, 0, MAKELPARAM(x, RowCentre(index)));
    }
    // The box's screen rectangle is mapped into the list's client coordinates. Passing 2 points
    // converts both corners of the RECT.
    RECT EditBox() const
    {
        RECT box = {};
        ::GetWindowRect(list->GetEditWindow(), &box);
        ::MapWindowPoints(nullptr, *list, reinterpret_cast<POINT*>(&box), 2);
        return box;
    }
    void Key(HWND window, UINT key) { ::SendMessageW(window, WM_KEYDOWN, key, 0); }

    struct Edit {
        ListItemPtr item;
        ListColumnPtr column;
        CString text;
    };
    ListItemVector items;
    std::vector<Edit> edits;
    int begins = 0;
    int ends = 0;
};

TEST_F(ListViewEditTest, SecondSlowClickOpensTheClickedCellAfter400ms)
{
    // The first click selects row 1. After 500 ms a second click on its Memo cell counts as slow.
    Click(1);
    ViewHost::Pump(500);
    EXPECT_FALSE(list->IsEditing()) << "the first click only selects";
    Click(1, 200);
    ViewHost::Pump(250);
    EXPECT_FALSE(list->IsEditing());
    // The box is still closed after 250 ms and open after 550 ms, which brackets the 400 ms delay.
    ViewHost::Pump(300);
    ASSERT_TRUE(list->IsEditing());
    EXPECT_EQ(1, begins);
    EXPECT_EQ(list->GetEditWindow(), ::GetFocus());
    Key(list->GetEditWindow(), VK_ESCAPE);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(0, ends) << "Escape raises nothing";
    EXPECT_TRUE(edits.empty());
}

TEST_F(ListViewEditTest, DoubleClickNeverOpensAnEdit)
{
    Click(1);
    ViewHost::Pump(500);
    Click(1);
    // The double-click following the second click cancels the open that was pending.
    Click(1, 70, WM_LBUTTONDBLCLK);
    ViewHost::Pump(600);
    EXPECT_FALSE(list->IsEditing());
}

TEST_F(ListViewEditTest, ClickOnASelectedRowWithoutFocusOnlyFocuses)
{
    Click(2);
    ::SetFocus(host.Window());
    // This click only restores focus to the list. The next click, on the now-focused selected row,
    // opens the editor.
    Click(2);
    ViewHost::Pump(600);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(static_cast<HWND>(*list), ::GetFocus());
    Click(2);
    ViewHost::Pump(600);
    EXPECT_TRUE(list->IsEditing());
}

TEST_F(ListViewEditTest, F2EditsTheFirstEditableColumnThenTheLastEditedOne)
{
    // F2 with nothing selected opens nothing.
    list->OnKeyDown(VK_F2);
    EXPECT_FALSE(list->IsEditing()) << "nothing selected";
    list->SelectItems({items[2]});
    list->OnKeyDown(VK_F2);
    ASSERT_TRUE(list->IsEditing());
    // The box starts 4 pixels inside the file name column, which begins at 60.
    EXPECT_EQ(60 + 4, EditBox().left) << "the file name, Time being read-only";
    Key(list->GetEditWindow(), VK_RETURN);

    // Editing memo directly makes it the last edited column, so the next F2 on item 3 opens memo
    // instead of file name.
    list->BeginEdit(items[2], Column(COLUMN_USER_MEMO));
    Key(list->GetEditWindow(), VK_RETURN);
    list->SelectItems({items[3]});
    list->OnKeyDown(VK_F2);
    ASSERT_TRUE(list->IsEditing());
    EXPECT_EQ(180 + 4, EditBox().left);
    Key(list->GetEditWindow(), VK_RETURN);
    // The three commits are file name on item 2, memo on item 2, and memo on item 3.
    ASSERT_EQ(3u, edits.size());
    EXPECT_EQ(items[3], edits[2].item);
    EXPECT_EQ(COLUMN_USER_MEMO, edits[2].column->type);
}

TEST_F(ListViewEditTest, BoxSitsOnItsRowAndGrowsWithTheText)
{
    ListItemVector many = MakeItems(40);
    list->SetItems(many);
    list->Redraw();
    list->m_vAxis.position = 25; // between rows: row 1 is drawn at 0, row 2 at 18
    list->Redraw();
    list->BeginEdit(many[2], Column(COLUMN_USER_MEMO));
    ASSERT_TRUE(list->IsEditing());
    RECT box = EditBox();
    EXPECT_EQ(25, list->m_vAxis.position) << "the row was already in view";
    EXPECT_GE(box.top, 18);
    EXPECT_LE(box.bottom, 36);
    // The memo column starts at 180, so the box starts at 180 + 4 = 184.
    EXPECT_EQ(184, box.left);
    EXPECT_EQ(100 - 8, box.right - box.left) << "an empty cell: the column width less 8";

    ::SetWindowTextW(list->GetEditWindow(), std::wstring(300, L'W').c_str());
    // 300 wide characters force the box as wide as it can go.
    box = EditBox();
    RECT client = {};
    list->GetClientRect(&client);
    EXPECT_EQ(client.right, box.right) << "widened up to the client width";

    Column(COLUMN_USER_MEMO)->width = 20;
    list->BeginEdit(many[3], Column(COLUMN_USER_MEMO));
    // 20 - 8 = 12 would be narrower than the floor, so the box is 28 wide.
    EXPECT_EQ(28, EditBox().right - EditBox().left) << "at least 28 wide";
}

TEST_F(ListViewEditTest, CommitsOnceWithTrimmedTextAndUnchangedText)
{
    list->BeginEdit(items[1], Column(COLUMN_USER_MEMO));
    ::SetWindowTextW(list->GetEditWindow(), L"  low\tkick  ");
    // Enter commits. Spaces at both ends are trimmed, and the inner tab is kept.
    Key(list->GetEditWindow(), VK_RETURN);
    ASSERT_EQ(1u, edits.size());
    EXPECT_EQ(CString(L"low\tkick"), edits[0].text);
    EXPECT_EQ(items[1], edits[0].item);
    EXPECT_EQ(1, ends);
    // After the commit, focus returns to the list.
    EXPECT_EQ(static_cast<HWND>(*list), ::GetFocus());

    list->BeginEdit(items[1], Column(COLUMN_FILE_NAME));
    Key(list->GetEditWindow(), VK_RETURN);
    ASSERT_EQ(2u, edits.size());
    EXPECT_EQ(CString(L"Item1.wav"), edits[1].text) << "unchanged text is reported too";

    // Leaving the box commits; the kill-focus of its destruction does not commit again.
    list->BeginEdit(items[2], Column(COLUMN_FILE_NAME));
    ::SetFocus(host.Window());
    // Moving focus away commits once. Destroying the box does not commit again, so edits, ends and
    // begins each reach 3.
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(3u, edits.size());
    EXPECT_EQ(3, ends);
    EXPECT_EQ(3, begins);

    // A click into the list commits the running edit, once.
    list->BeginEdit(items[2], Column(COLUMN_FILE_NAME));
    // Clicking row 4 ends the running edit with exactly one more commit and one more end.
    Click(4);
    EXPECT_EQ(4u, edits.size());
    EXPECT_EQ(4, ends);
}

TEST_F(ListViewEditTest, OnlyVisibleEditableAllowedCellsOpen)
{
    list->BeginEdit(items[1], Column(COLUMN_TIME));
    EXPECT_FALSE(list->IsEditing()) << "not editable";
    list->BeginEdit(items[1], Column(COLUMN_GENRE));
    EXPECT_FALSE(list->IsEditing()) << "not visible";
    auto stranger = std::make_shared<CListItem>();
    list->BeginEdit(stranger, Column(COLUMN_FILE_NAME));
    EXPECT_FALSE(list->IsEditing()) << "not in the list";
    // Even a visible, editable cell in the list stays closed when this handler refuses it.
    list->SetOnQueryCanEdit([](ListItemPtr, ListColumnPtr, bool& allowed) { allowed = false; });
    list->BeginEdit(items[1], Column(COLUMN_FILE_NAME));
    EXPECT_FALSE(list->IsEditing()) << "refused";
    // None of the refused attempts raises a begin notification.
    EXPECT_EQ(0, begins);
}

} // namespace

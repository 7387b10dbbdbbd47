/*
 * Tests the view settings dialog. It first tests the static helpers for sort clicks, sort marks
 * and extension normalising, then runs the dialog modally and drives its tab pages with window
 * messages. RunDialog hands the dialog's window to a step, which sends clicks, button presses and
 * notifications as the controls would and closes the dialog with IDOK. After that, GetSettings
 * shows what each page reported. Both dialog tests load the English text table first, because the
 * column titles and the text used to find the window come from it.
 */
#include "ViewSettingsDialog.h"

#include "DialogTestSupport.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <utility>

namespace {

using namespace DialogTest;
typedef CViewSettingsDialog D;

// Sort clicks, (entry, sort column) each, on a set of four; the last entry is
// the waveform column. Then each entry's (rank, order).
struct SortClickCase {
    const char* name;
    std::vector<std::pair<size_t, int>> clicks;
    std::vector<std::pair<int, int>> expected;
};

// A click on a column an entry doesn't rank by gives the entry that rank ascending and takes it
// away from any other entry. Repeated clicks on the rank an entry holds cycle ascending,
// descending, cleared. For example, three clicks on column 2 leave rank 0 with order 1, and a
// fourth gives rank 2, order 0.
const SortClickCase SORT_CLICK_CASES[] = {
    {"FirstClickAscends", {{0, 2}}, {{2, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {"SecondClickDescends", {{0, 2}, {0, 2}}, {{2, 1}, {0, 0}, {0, 0}, {0, 0}}},
    // The order a cleared rank leaves behind counts for nothing: the next rank starts ascending.
    {"ThirdClickClears", {{0, 2}, {0, 2}, {0, 2}}, {{0, 1}, {0, 0}, {0, 0}, {0, 0}}},
    {"FourthClickAscendsAgain", {{0, 2}, {0, 2}, {0, 2}, {0, 2}}, {{2, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {"AnotherEntryTakesTheRank", {{0, 2}, {1, 2}}, {{0, 0}, {2, 0}, {0, 0}, {0, 0}}},
    {"TakingADescendingRankAscends", {{0, 1}, {0, 1}, {1, 1}}, {{0, 1}, {1, 0}, {0, 0}, {0, 0}}},
    {"ThreeRanksSideBySide", {{0, 1}, {1, 2}, {2, 3}}, {{1, 0}, {2, 0}, {3, 0}, {0, 0}}},
    {"AnEntryMovesToAnotherRank", {{0, 1}, {0, 3}}, {{3, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {"WaveformColumnIgnoresClicks", {{3, 1}, {3, 2}}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {"ClickPastTheEndIgnored", {{4, 1}}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

class SortClicks : public ::testing::TestWithParam<SortClickCase> {};

TEST_P(SortClicks, EachRankIsHeldOnceAndCycles)
{
    const SortClickCase& c = GetParam();
    // All ranks and orders start at zero, and only the last entry is the waveform column. The
    // hidden tempo entry still takes clicks, as the three-rank case shows.
    CColumnSet set = {{COLUMN_FILE_NAME, true, 0, 0}, {COLUMN_TIME, true, 0, 0}, {COLUMN_TEMPO, false, 0, 0},
                      {COLUMN_WAVES, true, 0, 0}};
    // ClickSortCell works on the set alone, so these cases need no window.
    for (const auto& click : c.clicks) D::ClickSortCell(set, click.first, click.second);
    for (size_t i = 0; i < set.size(); ++i) {
        EXPECT_EQ(c.expected[i].first, set[i].sortRank) << i;
        EXPECT_EQ(c.expected[i].second, set[i].sortOrder) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SortClicks, ::testing::ValuesIn(SORT_CLICK_CASES),
                         [](const ::testing::TestParamInfo<SortClickCase>& info) { return info.param.name; });

// A mark appears only in the column equal to the entry's rank: ▲ for order 0 and ▼ for any other
// order, as order 7 shows. Rank 0 gives no marks, and the waveform entry shows × in all three
// columns whatever its rank.
TEST(ViewSettingsMarksTest, MarksByRankOrderAndColumn)
{
    const struct {
        CColumnEntry entry;
        const wchar_t* marks[3];
    } cases[] = {
        {{COLUMN_TIME, true, 0, 0}, {L"", L"", L""}},
        {{COLUMN_TIME, true, 1, 0}, {L"▲", L"", L""}},
        {{COLUMN_TIME, true, 3, 1}, {L"", L"", L"▼"}},
        {{COLUMN_TIME, true, 2, 7}, {L"", L"▼", L""}},
        {{COLUMN_WAVES, true, 1, 0}, {L"×", L"×", L"×"}},
    };
    for (const auto& c : cases)
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(CString(c.marks[column - 1]), D::SortMark(c.entry, column)) << c.entry.type << " " << column;
}

TEST(ViewSettingsExtensionTest, TypedExtensionsAreNormalised)
{
    // Normalising trims spaces and tabs, lower-cases the text and adds a leading dot when it is
    // missing. A blank entry becomes empty, and a lone dot stays a dot.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"  WAV ", L".wav"}, {L".Aif", L".aif"}, {L"\t.mp3\t", L".mp3"}, {L"", L""}, {L"   ", L""}, {L".", L"."},
    };
    for (const auto& c : cases) EXPECT_EQ(CString(c.second), D::NormaliseExtension(c.first)) << c.first;
}

// The dialog's tab page that holds the control.
HWND PageOf(HWND dialog, int control)
{
    // #32770 is the system dialog class, so each page is a child dialog. Only the dialog's direct
    // children are searched, and null comes back when no page holds the control.
    for (HWND page = ::FindWindowExW(dialog, nullptr, L"#32770", nullptr); page;
         page = ::FindWindowExW(dialog, page, L"#32770", nullptr))
        if (::GetDlgItem(page, control)) return page;
    return nullptr;
}

CString RowText(HWND list, int row, int column = 0)
{
    // Text longer than 127 characters comes back cut to fit the buffer; the titles and marks read
    // here are short.
    wchar_t text[128] = {};
    ListView_GetItemText(list, row, column, text, 128);
    return text;
}

std::vector<CString> Rows(HWND list)
{
    std::vector<CString> rows;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) rows.push_back(RowText(list, row));
    return rows;
}

bool RowChecked(HWND list, int row) { return ListView_GetCheckState(list, row) != FALSE; }

void SelectRows(HWND list, std::initializer_list<int> rows)
{
    // Item -1 clears the selection on every row first, so only the listed rows end up selected,
    // and each also takes the focus in turn.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    for (int row : rows) ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// A click of the mouse in the cell, as the list reports it to its page.
void ClickCell(HWND list, int row, int column)
{
    RECT cell = {};
    // The click point is the centre of the cell's bounds, so a handler that hit tests the point
    // agrees with iItem and iSubItem.
    ListView_GetSubItemRect(list, row, column, LVIR_BOUNDS, &cell);
    NMITEMACTIVATE click = {};
    click.hdr.hwndFrom = list;
    click.hdr.idFrom = D::IDC_COLUMNS;
    click.hdr.code = NM_CLICK;
    click.iItem = row;
    click.iSubItem = column;
    click.ptAction = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    ::SendMessageW(::GetParent(list), WM_NOTIFY, D::IDC_COLUMNS, reinterpret_cast<LPARAM>(&click));
}

// Sends the page the same WM_COMMAND a button click would, but without a control handle.
void Press(HWND page, int button) { ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

// Opens the dialog and runs the step on it once it shows; returns how it ended.
INT_PTR RunDialog(D& dialog, const std::function<void(HWND)>& step)
{
    // Stays -1 unless DoModal returns a value.
    INT_PTR ended = -1;
    WhileOpen([&] { ended = dialog.DoModal(nullptr); },
              [&] {
                  // The step runs only once the window can be found by this text; until then the
                  // probe returns false.
                  HWND window = Find(texts[4][2]);
                  if (!window) return false;
                  step(window);
                  return true;
              });
    return ended;
}

CViewSettings SampleSettings()
{
    CViewSettings settings;
    // Kind 10 is the set the column page shows. Its first entry gets sort rank 1, so row 0 opens
    // with an ascending mark.
    settings.kindCode = L"10";
    settings.columns = std::make_shared<CListColumns>();
    // Titles come from the second text section by column type, so rows can be matched to entries
    // by title.
    for (const ListColumnPtr& column : settings.columns->columns) column->title = texts[2][GetColumnTitleId(column->type)];
    CColumnSet sample = settings.columnSets.Get(L"10");
    sample[0].sortRank = 1;
    settings.columnSets.Set(L"10", sample);
    settings.extensions = {L".aif", L".mp3"};
    // The count is shown and counts all, and waveform type 1 is what the general page shows as
    // Stereo checked.
    settings.showItemCount = true;
    settings.itemCountType = ITEM_COUNT_ALL;
    settings.waveformDrawType = 1;
    return settings;
}

TEST(ViewSettingsDialogTest, ColumnPageOrdersShowsAndSortsItsKindsColumns)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    const CViewSettings settings = SampleSettings();
    // Taken before any edit, so rows can be checked against entries and the result compared with
    // the start.
    const CColumnSet before = settings.columnSets.Get(L"10");
    const ListColumnPtr fileName = settings.columns->Find(COLUMN_FILE_NAME);
    const ListColumnPtr sampleName = settings.columns->Find(COLUMN_SAMPLE_NAME);
    D dialog(settings, D::PAGE_COLUMN);
    const INT_PTR ended = RunDialog(dialog, [&](HWND window) {
                  HWND general = PageOf(window, D::IDC_LANGUAGE);
                  HWND page = PageOf(window, D::IDC_COLUMNS);
                  HWND list = ::GetDlgItem(page, D::IDC_COLUMNS);
                  // Opened on the column page; the others are filled but hidden.
                  EXPECT_EQ(D::PAGE_COLUMN, TabCtrl_GetCurSel(::GetDlgItem(window, D::IDC_TAB)));
                  EXPECT_TRUE(::IsWindowVisible(page));
                  EXPECT_FALSE(::IsWindowVisible(general));
                  EXPECT_FALSE(::IsWindowVisible(PageOf(window, D::IDC_EXTENSIONS)));
                  // The general page is filled even while hidden: language 0, the count shown and
                  // counting all, and Stereo checked for waveform type 1.
                  EXPECT_EQ(0, ::SendDlgItemMessageW(general, D::IDC_LANGUAGE, CB_GETCURSEL, 0, 0));
                  EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(general, D::IDC_SHOW_COUNT));
                  EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(general, D::IDC_COUNT_ALL));
                  EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(general, D::IDC_COUNT_DIRECT));
                  EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(general, D::IDC_STEREO));
                  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(general, D::IDC_COUNT_DIRECT)));

                  // One row per entry of the sample set, titled, checked when shown, with its marks.
                  const int rows = static_cast<int>(before.size());
                  ASSERT_EQ(rows, ListView_GetItemCount(list));
                  for (int row = 0; row < rows; ++row) {
                      EXPECT_EQ(settings.columns->Find(before[row].type)->title, RowText(list, row)) << row;
                      EXPECT_EQ(before[row].visible, RowChecked(list, row)) << row;
                  }
                  // Row 0 carries rank 1 ascending, and the last row, the waveform entry, shows ×
                  // in column 2.
                  EXPECT_EQ(CString(L"▲"), RowText(list, 0, 1));
                  EXPECT_EQ(CString(L"×"), RowText(list, rows - 1, 2));
                  // Sized while the list was empty: a vertical bar that the rows
                  // brought later has narrowed the client area since.
                  RECT client = {};
                  ::GetClientRect(list, &client);
                  const int bar = (::GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
                  EXPECT_EQ(client.right + bar - 72, ListView_GetColumnWidth(list, 0));
                  // Column 3, a sort mark column, is fixed at 24 pixels.
                  EXPECT_EQ(24, ListView_GetColumnWidth(list, 3));
                  EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_CHECKBOXES);

                  // Sort column 1 moves from the first row to the second; the waveform ignores clicks.
                  ClickCell(list, 1, 1);
                  // Clicking row 1's column 1 moves rank 1 there, ascending, and clears it from
                  // row 0; a second click makes it descending.
                  EXPECT_EQ(CString(L""), RowText(list, 0, 1));
                  EXPECT_EQ(CString(L"▲"), RowText(list, 1, 1));
                  ClickCell(list, 1, 1);
                  EXPECT_EQ(CString(L"▼"), RowText(list, 1, 1));
                  // The waveform row keeps its × when clicked, and a click in the title column
                  // leaves row 2 without a mark.
                  ClickCell(list, rows - 1, 2);
                  EXPECT_EQ(CString(L"×"), RowText(list, rows - 1, 2));
                  ClickCell(list, 2, 0);
                  EXPECT_EQ(CString(L""), RowText(list, 2, 1));

                  // Up on the first row and Down on the last change nothing.
                  SelectRows(list, {0});
                  Press(page, D::IDC_UP);
                  SelectRows(list, {rows - 1});
                  Press(page, D::IDC_DOWN);
                  EXPECT_EQ(fileName->title, RowText(list, 0));
                  EXPECT_EQ(settings.columns->Find(COLUMN_WAVES)->title, RowText(list, rows - 1));
                  // Up on the second row swaps it with the first, marks and check with it.
                  ListView_SetCheckState(list, 1, FALSE);
                  // Row 1 was unchecked just before, so the move must carry the check state and
                  // the ▼ mark along with the title, and the selection follows the row to 0.
                  SelectRows(list, {1});
                  Press(page, D::IDC_UP);
                  EXPECT_EQ(sampleName->title, RowText(list, 0));
                  EXPECT_EQ(CString(L"▼"), RowText(list, 0, 1));
                  EXPECT_FALSE(RowChecked(list, 0));
                  EXPECT_EQ(fileName->title, RowText(list, 1));
                  EXPECT_TRUE(RowChecked(list, 1));
                  EXPECT_EQ(0, ListView_GetNextItem(list, -1, LVNI_SELECTED));
                  // Down moves it back down one.
                  Press(page, D::IDC_DOWN);
                  EXPECT_EQ(sampleName->title, RowText(list, 1));
                  // Up again puts the sample name entry back on top before OK, so the result below
                  // starts with it.
                  Press(page, D::IDC_UP);
                  ::SendMessageW(window, WM_COMMAND, IDOK, 0);
              });
    // The result keeps the swapped order: the sample name entry is hidden and holds rank 1
    // descending, and the file name entry has lost its rank to it.
    ASSERT_EQ(IDOK, ended);
    const CColumnSet after = dialog.GetSettings().columnSets.Get(L"10");
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(COLUMN_SAMPLE_NAME, after[0].type);
    EXPECT_FALSE(after[0].visible);
    EXPECT_EQ(1, after[0].sortRank);
    EXPECT_EQ(1, after[0].sortOrder);
    EXPECT_EQ(COLUMN_FILE_NAME, after[1].type);
    EXPECT_TRUE(after[1].visible);
    EXPECT_EQ(0, after[1].sortRank);
    // The other kinds' sets pass through.
    for (const wchar_t* kind : {L"", L"20", L"21"}) {
        const CColumnSet original = settings.columnSets.Get(kind);
        const CColumnSet passed = dialog.GetSettings().columnSets.Get(kind);
        ASSERT_EQ(original.size(), passed.size());
        for (size_t i = 0; i < original.size(); ++i) EXPECT_EQ(original[i].type, passed[i].type);
    }
}

TEST(ViewSettingsDialogTest, GeneralAndExtensionPagesReportAtOk)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    // Opens on the general page. Every edit below is reported only through GetSettings after OK.
    D dialog(SampleSettings(), D::PAGE_GENERAL);
    const INT_PTR ended = RunDialog(dialog, [&](HWND window) {
                  HWND general = PageOf(window, D::IDC_LANGUAGE);
                  HWND page = PageOf(window, D::IDC_EXTENSIONS);
                  HWND list = ::GetDlgItem(page, D::IDC_EXTENSIONS);
                  EXPECT_TRUE(::IsWindowVisible(general));
                  // Two languages are offered, and choosing index 1 must come back as language 1.
                  EXPECT_EQ(2, ::SendDlgItemMessageW(general, D::IDC_LANGUAGE, CB_GETCOUNT, 0, 0));
                  ::SendDlgItemMessageW(general, D::IDC_LANGUAGE, CB_SETCURSEL, 1, 0);
                  // Unchecking the count disables its two kinds, which keep their checks.
                  ::SendDlgItemMessageW(general, D::IDC_SHOW_COUNT, BM_CLICK, 0, 0);
                  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(general, D::IDC_COUNT_DIRECT)));
                  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(general, D::IDC_COUNT_ALL)));
                  EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(general, D::IDC_COUNT_ALL));
                  ::CheckDlgButton(general, D::IDC_STEREO, BST_UNCHECKED);

                  // The tab shows its page only.
                  HWND tab = ::GetDlgItem(window, D::IDC_TAB);
                  // Setting a tab control's selection sends no notification of its own, so
                  // TCN_SELCHANGE is sent by hand to make the dialog switch pages.
                  TabCtrl_SetCurSel(tab, D::PAGE_EXTENSION);
                  NMHDR change = {tab, D::IDC_TAB, static_cast<UINT>(TCN_SELCHANGE)};
                  ::SendMessageW(window, WM_NOTIFY, D::IDC_TAB, reinterpret_cast<LPARAM>(&change));
                  EXPECT_TRUE(::IsWindowVisible(page));
                  EXPECT_FALSE(::IsWindowVisible(general));

                  EXPECT_EQ((std::vector<CString>{L".aif", L".mp3"}), Rows(list));
                  // Each typed text is normalised before it is added. A duplicate or blank entry
                  // leaves the list unchanged, and the list stays sorted, so .ogg goes between
                  // .mp3 and .wav. The edit box keeps the text as typed.
                  const std::pair<const wchar_t*, std::vector<CString>> typed[] = {
                      {L"  WAV ", {L".aif", L".mp3", L".wav"}},
                      {L".wav", {L".aif", L".mp3", L".wav"}},
                      {L"   ", {L".aif", L".mp3", L".wav"}},
                      {L"", {L".aif", L".mp3", L".wav"}},
                      {L"Ogg", {L".aif", L".mp3", L".ogg", L".wav"}},
                  };
                  for (const auto& t : typed) {
                      ::SetDlgItemTextW(page, D::IDC_EXTENSION, t.first);
                      Press(page, D::IDC_ADD);
                      EXPECT_EQ(t.second, Rows(list)) << t.first;
                      EXPECT_EQ(CString(t.first), zel::GetWindowText(::GetDlgItem(page, D::IDC_EXTENSION)));
                  }
                  // Rows 0 and 2 are .aif and .ogg, so deleting both leaves .mp3 and .wav.
                  SelectRows(list, {0, 2});
                  Press(page, D::IDC_DELETE);
                  EXPECT_EQ((std::vector<CString>{L".mp3", L".wav"}), Rows(list));
                  ::SendMessageW(window, WM_COMMAND, IDOK, 0);
              });
    ASSERT_EQ(IDOK, ended);
    const CViewSettings& result = dialog.GetSettings();
    // The count kind kept its check while disabled, so ALL survives with the count turned off, and
    // the unchecked Stereo box gives waveform type 0.
    EXPECT_EQ(1, result.language);
    EXPECT_FALSE(result.showItemCount);
    EXPECT_EQ(ITEM_COUNT_ALL, result.itemCountType);
    EXPECT_EQ(0, result.waveformDrawType);
    EXPECT_EQ((std::set<CString>{L".mp3", L".wav"}), result.extensions);
}

} // namespace

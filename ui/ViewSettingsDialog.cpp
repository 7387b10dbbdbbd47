/*
 * Runs the modal view settings dialog over its own copy of a CViewSettings record. OnInitDialog
 * builds the three tab pages, fills each one from the copy and shows the requested page; the
 * handlers then edit the copy. Column rows exist twice: as list rows, which hold the display and
 * the check state, and as m_rows, which holds order and sort ranks, and every row handler keeps
 * the two at the same indices. Order and sort changes go into the copy's column sets at once, and
 * extensions as they are added or deleted. Language, counts, waveform and column visibility are
 * read from the controls only in OnOk.
 */
#include "ViewSettingsDialog.h"

#include "DialogFrame.h"
#include "TextTable.h"
#include "WindowUtil.h"

#include <commctrl.h>

#include <utility>

namespace {

// The tab texts of the three pages, by page index.
const int TAB_TEXT_IDS[] = {4, 3, 9};

// Inserts a row at the given index carrying column 0's text; the const_cast only satisfies the
// field's type.
void InsertRow(HWND list, int row, const CString& text)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<LPWSTR>(text.GetString());
    ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Sets one sub-item's text; the row index travels in wParam, not in the item struct.
void SetSubItemText(HWND list, int row, int column, const CString& text)
{
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = const_cast<LPWSTR>(text.GetString());
    ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

// Reads column 0 of the row into a fixed buffer, so a text of MAX_PATH characters or more comes
// back cut to MAX_PATH - 1.
CString ItemText(HWND list, int row)
{
    wchar_t text[MAX_PATH] = {};
    LVITEMW item = {};
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

void InsertColumn(HWND list, int index, int width)
{
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = width;
    ::SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
}

int ClientWidth(HWND window)
{
    RECT client = {};
    ::GetClientRect(window, &client);
    return client.right - client.left;
}

// The styles are passed as both mask and value, so these bits are turned on and the other extended
// styles keep their state.
void UseListStyles(HWND list, DWORD extra)
{
    const DWORD styles = LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | extra;
    ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, styles, styles);
}

// The check-box state image: 1 unchecked, 2 checked.
void SetChecked(HWND list, int row, bool checked)
{
    ListView_SetItemState(list, row, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// Shifting by 12 turns the state bits back into the image index that SetChecked stored; any index
// but 1, including 0 for no image, reads as checked.
bool IsRowChecked(HWND list, int row)
{
    return (ListView_GetItemState(list, row, LVIS_STATEIMAGEMASK) >> 12) != 1;
}

} // namespace

// A first page outside 0..PAGE_COUNT-1, such as -1 or 5, opens the General page.
CViewSettingsDialog::CViewSettingsDialog(const CViewSettings& settings, int firstPage)
    : m_settings(settings),
      m_firstPage(firstPage >= 0 && firstPage < PAGE_COUNT ? firstPage : PAGE_GENERAL),
      m_generalPage(this),
      m_columnPage(this),
      m_extensionPage(this)
{
    DialogFrame::RegisterControls();
}

// An entry with sortRank 2 and sortOrder 1 shows "▼" under column 2 and "" under columns 1 and 3;
// the waveform column shows "×" under all three.
CString CViewSettingsDialog::SortMark(const CColumnEntry& entry, int column)
{
    if (entry.type == COLUMN_WAVES) return L"×";
    if (entry.sortRank != column) return CString();
    return entry.sortOrder == 0 ? L"▲" : L"▼";
}

// Worked case: clicking column 2 of an unranked entry clears rank 2 from any other entry and gives
// this one rank 2 ascending. A second click makes it descending, and a third sets its rank to 0.
// Clicking column 1 of an entry ranked 2 moves it to rank 1, because each entry holds a single
// rank.
void CViewSettingsDialog::ClickSortCell(CColumnSet& set, size_t index, int column)
{
    if (index >= set.size() || set[index].type == COLUMN_WAVES) return;
    CColumnEntry& clicked = set[index];
    if (clicked.sortRank == column) {
        if (clicked.sortOrder == 0) clicked.sortOrder = 1;
        else clicked.sortRank = 0;
        return;
    }
    for (CColumnEntry& entry : set)
        if (entry.sortRank == column) entry.sortRank = 0;
    clicked.sortRank = column;
    // Resetting the order makes a newly taken rank start ascending, even for an entry that was
    // descending before it lost its rank.
    clicked.sortOrder = 0;
}

// "  TXT " becomes ".txt" and ".Mp3" becomes ".mp3"; text that is all blanks stays empty, so the
// caller can refuse it.
CString CViewSettingsDialog::NormaliseExtension(const CString& text)
{
    CString extension = text;
    extension.Trim();
    extension.MakeLower();
    if (!extension.IsEmpty() && extension[0] != L'.') extension.Insert(0, L'.');
    return extension;
}

// The pages must exist before their controls can be fetched and filled. EnableCountTypes runs last
// because it reads the show-count box that FillGeneralPage has just set.
LRESULT CViewSettingsDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    m_tab = GetDlgItem(IDC_TAB);
    for (int page = 0; page < PAGE_COUNT; ++page) DialogFrame::InsertTab(m_tab, page, texts[4][TAB_TEXT_IDS[page]]);
    DialogFrame::PlacePage(m_tab, m_generalPage.Create(m_hWnd), false);
    DialogFrame::PlacePage(m_tab, m_columnPage.Create(m_hWnd), false);
    DialogFrame::PlacePage(m_tab, m_extensionPage.Create(m_hWnd), false);
    m_columns = m_columnPage.GetDlgItem(IDC_COLUMNS);
    m_extensions = m_extensionPage.GetDlgItem(IDC_EXTENSIONS);
    FillGeneralPage();
    FillColumnPage();
    FillExtensionPage();
    SetTexts();
    // Selecting a tab from code raises no change notification, so ShowPage is called directly.
    TabCtrl_SetCurSel(m_tab, m_firstPage);
    ShowPage(m_firstPage);
    EnableCountTypes();
    return TRUE;
}

void CViewSettingsDialog::FillGeneralPage()
{
    // The combo box index is the record's language code, so the names must stay in that order.
    HWND language = m_generalPage.GetDlgItem(IDC_LANGUAGE);
    for (const wchar_t* name : {L"ENGLISH", L"JAPANESE"})
        ::SendMessageW(language, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    ::SendMessageW(language, CB_SETCURSEL, m_settings.language, 0);
    m_generalPage.CheckDlgButton(IDC_SHOW_COUNT, m_settings.showItemCount ? BST_CHECKED : BST_UNCHECKED);
    m_generalPage.CheckDlgButton(IDC_COUNT_DIRECT, m_settings.itemCountType == ITEM_COUNT_DIRECT ? BST_CHECKED : BST_UNCHECKED);
    m_generalPage.CheckDlgButton(IDC_COUNT_ALL, m_settings.itemCountType == ITEM_COUNT_ALL ? BST_CHECKED : BST_UNCHECKED);
    m_generalPage.CheckDlgButton(IDC_STEREO, m_settings.waveformDrawType == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CViewSettingsDialog::FillColumnPage()
{
    UseListStyles(m_columns, LVS_EX_CHECKBOXES);
    // A client width of 300 leaves 300 - 3 × 24 = 228 pixels for the titles.
    InsertColumn(m_columns, 0, ClientWidth(m_columns) - SORT_COLUMN_WIDTH * SORT_COLUMNS);
    for (int column = 1; column <= SORT_COLUMNS; ++column) InsertColumn(m_columns, column, SORT_COLUMN_WIDTH);
    m_rows.clear();
    for (const CColumnEntry& entry : m_settings.columnSets.Get(m_settings.kindCode)) {
        // Entries whose column type the record cannot name stay out of both the list and m_rows,
        // so list row i is always m_rows[i].
        if (!m_settings.columns || !m_settings.columns->Find(entry.type)) continue;
        InsertColumnRow(static_cast<int>(m_rows.size()), entry, entry.visible);
        m_rows.push_back(entry);
    }
}

// Needs m_settings.columns to be set and to know entry.type; FillColumnPage checks both before an
// entry enters m_rows.
void CViewSettingsDialog::InsertColumnRow(int row, const CColumnEntry& entry, bool checked)
{
    InsertRow(m_columns, row, m_settings.columns->Find(entry.type)->title);
    for (int column = 1; column <= SORT_COLUMNS; ++column) SetSubItemText(m_columns, row, column, SortMark(entry, column));
    SetChecked(m_columns, row, checked);
}

void CViewSettingsDialog::FillExtensionPage()
{
    UseListStyles(m_extensions, 0);
    InsertColumn(m_extensions, 0, ClientWidth(m_extensions));
    int row = 0;
    // The set iterates in sorted order, so the rows start out sorted.
    for (const CString& extension : m_settings.extensions) InsertRow(m_extensions, row++, extension);
}

void CViewSettingsDialog::SetTexts()
{
    SetWindowText(texts[4][2]);
    SetDlgItemText(IDOK, texts[4][0]);
    SetDlgItemText(IDCANCEL, texts[4][1]);
    const std::pair<int, int> general[] = {
        {IDC_LANGUAGE_LABEL, 10}, {IDC_SHOW_COUNT, 11}, {IDC_COUNT_DIRECT, 13}, {IDC_COUNT_ALL, 14}, {IDC_STEREO, 12}};
    for (const auto& text : general) m_generalPage.SetDlgItemText(text.first, texts[4][text.second]);
    m_columnPage.SetDlgItemText(IDC_UP, texts[4][5]);
    m_columnPage.SetDlgItemText(IDC_DOWN, texts[4][6]);
    m_extensionPage.SetDlgItemText(IDC_ADD, texts[4][7]);
    m_extensionPage.SetDlgItemText(IDC_DELETE, texts[4][8]);
}

void CViewSettingsDialog::ShowPage(int index)
{
    // The array follows the PAGE_ indices, which are also the tab indices.
    HWND pages[PAGE_COUNT] = {m_generalPage, m_columnPage, m_extensionPage};
    for (int page = 0; page < PAGE_COUNT; ++page) ::ShowWindow(pages[page], page == index ? SW_SHOW : SW_HIDE);
}

bool CViewSettingsDialog::IsChecked(HWND button) const
{
    return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The two count kinds only mean something while counts are shown, so they follow the show-count
// box, both at start and on each click of it.
void CViewSettingsDialog::EnableCountTypes()
{
    const bool enable = IsChecked(m_generalPage.GetDlgItem(IDC_SHOW_COUNT));
    ::EnableWindow(m_generalPage.GetDlgItem(IDC_COUNT_DIRECT), enable);
    ::EnableWindow(m_generalPage.GetDlgItem(IDC_COUNT_ALL), enable);
}

LRESULT CViewSettingsDialog::OnTabChange(int, LPNMHDR, BOOL&)
{
    ShowPage(TabCtrl_GetCurSel(m_tab));
    return 0;
}

LRESULT CViewSettingsDialog::OnShowCount(WORD, WORD, HWND, BOOL&)
{
    EnableCountTypes();
    return 0;
}

LRESULT CViewSettingsDialog::OnColumnClick(int, LPNMHDR header, BOOL&)
{
    // The hit is taken from the click's point: it names the sub-item whatever
    // the list put into the notification.
    LVHITTESTINFO hit = {};
    hit.pt = reinterpret_cast<LPNMITEMACTIVATE>(header)->ptAction;
    ::SendMessageW(m_columns, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // A click below the last row gives iItem -1, and a click on the title column gives iSubItem 0;
    // both are left to the list, which toggles the check box itself.
    if (hit.iItem < 0 || hit.iItem >= static_cast<int>(m_rows.size())) return 0;
    if (hit.iSubItem < 1 || hit.iSubItem > SORT_COLUMNS) return 0;
    ClickSortCell(m_rows, static_cast<size_t>(hit.iItem), hit.iSubItem);
    RefreshSortMarks();
    // The new ranks go into the copy's sets at once.
    m_settings.columnSets.Set(m_settings.kindCode, m_rows);
    return 0;
}

void CViewSettingsDialog::RefreshSortMarks()
{
    for (size_t row = 0; row < m_rows.size(); ++row)
        for (int column = 1; column <= SORT_COLUMNS; ++column)
            SetSubItemText(m_columns, static_cast<int>(row), column, SortMark(m_rows[row], column));
}

// Worked case: Up on row 2 deletes that row, the swap puts its entry at m_rows[1], and inserting
// at 1 pushes the former row 1 down to 2, so list and m_rows end swapped alike. The check state
// exists only in the list until OK, so it is read before the delete.
LRESULT CViewSettingsDialog::OnMoveRow(WORD, WORD id, HWND, BOOL&)
{
    const int row = ListView_GetNextItem(m_columns, -1, LVNI_SELECTED);
    if (row < 0) return 0;
    const int target = id == IDC_UP ? row - 1 : row + 1;
    // Up on the top row or Down on the bottom row moves nothing.
    if (target >= 0 && target < static_cast<int>(m_rows.size())) {
        const bool checked = IsRowChecked(m_columns, row);
        ListView_DeleteItem(m_columns, row);
        std::swap(m_rows[static_cast<size_t>(row)], m_rows[static_cast<size_t>(target)]);
        InsertColumnRow(target, m_rows[static_cast<size_t>(target)], checked);
        ListView_SetItemState(m_columns, target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(m_columns, target, FALSE);
    }
    m_settings.columnSets.Set(m_settings.kindCode, m_rows);
    return 0;
}

LRESULT CViewSettingsDialog::OnAddExtension(WORD, WORD, HWND, BOOL&)
{
    const CString extension = NormaliseExtension(zel::GetWindowText(m_extensionPage.GetDlgItem(IDC_EXTENSION)));
    // Empty input, and an extension the set already holds, add nothing.
    if (extension.IsEmpty() || !m_settings.extensions.insert(extension).second) return 0;
    // The list sorts its rows itself.
    InsertRow(m_extensions, 0, extension);
    return 0;
}

LRESULT CViewSettingsDialog::OnDeleteExtensions(WORD, WORD, HWND, BOOL&)
{
    // Deleting from the end keeps the indices of the rows not yet visited valid.
    for (int row = ListView_GetItemCount(m_extensions) - 1; row >= 0; --row) {
        if (!(ListView_GetItemState(m_extensions, row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        // The row text is the key in the set, because rows are only made from its members.
        m_settings.extensions.erase(ItemText(m_extensions, row));
        ListView_DeleteItem(m_extensions, row);
    }
    return 0;
}

LRESULT CViewSettingsDialog::OnOk(WORD, WORD, HWND, BOOL&)
{
    const LRESULT language = m_generalPage.SendDlgItemMessage(IDC_LANGUAGE, CB_GETCURSEL, 0, 0);
    if (language != CB_ERR) m_settings.language = static_cast<int>(language);
    // Visibility comes only from the check boxes, read here once.
    for (size_t row = 0; row < m_rows.size(); ++row) m_rows[row].visible = IsRowChecked(m_columns, static_cast<int>(row));
    m_settings.columnSets.Set(m_settings.kindCode, m_rows);
    m_settings.showItemCount = IsChecked(m_generalPage.GetDlgItem(IDC_SHOW_COUNT));
    // An unchecked Direct button means all, whatever the other button shows.
    m_settings.itemCountType = IsChecked(m_generalPage.GetDlgItem(IDC_COUNT_DIRECT)) ? ITEM_COUNT_DIRECT : ITEM_COUNT_ALL;
    m_settings.waveformDrawType = IsChecked(m_generalPage.GetDlgItem(IDC_STEREO)) ? 1 : 0;
    EndDialog(IDOK);
    return 0;
}

// Edits already stored in m_settings remain in the copy; the header says to read GetSettings only
// after IDOK.
LRESULT CViewSettingsDialog::OnCancel(WORD, WORD, HWND, BOOL&)
{
    EndDialog(IDCANCEL);
    return 0;
}

/*
 * Shows the combined properties of several sounds and lets one memo and one tag be typed for all
 * of them. OnInitDialog sums the sizes, collects the distinct folders and finds the memo and tag
 * the sounds share. OnFieldCommand marks a field changed the first time its text differs from that
 * starting value, and OnColorEdit tints a mixed field that has not been changed. OnOk reads both
 * texts, and the opener uses the changed flags to decide which to apply.
 */
#include "ContentFilesPropDialog.h"

#include "DialogFrame.h"
#include "Path.h"
#include "PropertyText.h"
#include "TextTable.h"
#include "WindowUtil.h"

#include <set>

namespace {

// The value all items share, or empty and mixed when any differs.
CString CommonValue(const ListItemVector& items, CString (CListItem::*get)() const, bool& mixed)
{
    // Example: memos "a", "a", "b" give an empty result, with mixed set when the third item is
    // reached; an empty list gives an empty result that is not mixed.
    mixed = false;
    if (items.empty()) return CString();
    const CString first = (items.front().get()->*get)();
    for (const ListItemPtr& item : items) {
        if ((item.get()->*get)() != first) {
            mixed = true;
            return CString();
        }
    }
    return first;
}

} // namespace

CContentFilesPropDialog::CContentFilesPropDialog(const ListItemVector& items)
    : m_items(items), m_page(this), m_mixedBrush(::CreateSolidBrush(MIXED_COLOR))
{
    DialogFrame::RegisterControls();
}

CContentFilesPropDialog::~CContentFilesPropDialog()
{
    ::DeleteObject(m_mixedBrush);
}

LRESULT CContentFilesPropDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    HWND tab = GetDlgItem(IDC_TAB);
    DialogFrame::InsertTab(tab, 0, texts[10][2]);
    DialogFrame::PlacePage(tab, m_page.Create(m_hWnd), true);

    // A set keeps each folder once, so many sounds from one folder name it only once in the
    // location text.
    std::set<CString> folders;
    uint64_t bytes = 0;
    for (const ListItemPtr& item : m_items) {
        folders.insert(zel::RemovePathDelimiter(zel::ExtractFilePath(item->GetPath())));
        bytes += static_cast<uint64_t>(item->fileSize);
    }
    m_page.SetDlgItemText(IDC_LOCATION, PropertyText::JoinLocations(folders));
    m_page.SetDlgItemText(IDC_COUNT, texts[10][6] + PropertyText::FormatNumber(static_cast<int64_t>(m_items.size())));
    m_page.SetDlgItemText(IDC_SIZE_TEXT, PropertyText::FormatSize(bytes, texts[10][5]));
    m_initialMemo = CommonValue(m_items, &CListItem::GetMemo, m_memoMixed);
    m_initialTag = CommonValue(m_items, &CListItem::GetTag, m_tagMixed);
    m_page.SetDlgItemText(IDC_MEMO, m_initialMemo);
    m_page.SetDlgItemText(IDC_TAG, m_initialTag);

    SetWindowText(texts[10][1]);
    SetDlgItemText(IDOK, texts[10][0]);
    SetDlgItemText(IDCANCEL, texts[10][8]);
    m_page.SetDlgItemText(1011, texts[10][3]);
    m_page.SetDlgItemText(1013, texts[10][4]);
    m_page.SetDlgItemText(1015, texts[10][9]);
    m_page.SetDlgItemText(1016, texts[10][10]);
    // Only from here on do field notifications count, so texts set while the dialog was being
    // filled cannot mark a field changed.
    m_ready = true;
    return TRUE;
}

LRESULT CContentFilesPropDialog::OnColorEdit(UINT, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    HDC dc = reinterpret_cast<HDC>(wParam);
    // The tint ends as soon as the field counts as changed, because OnFieldCommand repaints the
    // field once the flag is set.
    if (id == IDC_MEMO && m_memoMixed && !m_memoChanged) {
        ::SetBkColor(dc, MIXED_COLOR);
        ::SetBkMode(dc, OPAQUE);
        return reinterpret_cast<LRESULT>(m_mixedBrush);
    }
    if (id == IDC_TAG && m_tagMixed && !m_tagChanged) {
        ::SetBkColor(dc, MIXED_COLOR);
        ::SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(m_mixedBrush);
    }
    // Any other edit control keeps the default colours.
    bHandled = FALSE;
    return 0;
}

LRESULT CContentFilesPropDialog::OnFieldCommand(WORD, WORD id, HWND field, BOOL&)
{
    if (!m_ready) return 0;
    const bool memo = id == IDC_MEMO;
    bool& changed = memo ? m_memoChanged : m_tagChanged;
    // Once changed, always changed: restoring the text still applies it.
    if (!changed && zel::GetWindowText(field) != (memo ? m_initialMemo : m_initialTag)) {
        // Both the dialog and the field are invalidated with erasing, so the field is drawn again
        // without the tint.
        changed = true;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ::InvalidateRect(field, nullptr, TRUE);
    }
    return 0;
}

LRESULT CContentFilesPropDialog::OnOk(WORD, WORD, HWND, BOOL&)
{
    m_memo = zel::GetWindowText(m_page.GetDlgItem(IDC_MEMO));
    m_tag = zel::GetWindowText(m_page.GetDlgItem(IDC_TAG));
    EndDialog(IDOK);
    return 0;
}

LRESULT CContentFilesPropDialog::OnCancel(WORD, WORD, HWND, BOOL&)
{
    EndDialog(IDCANCEL);
    return 0;
}

// The top view's search box: the edit's keys and clicks, the history list
// that filters as the user types, and the search event.
#include "TopView.h"

namespace {

// A word starts with the text only if it is at least as long and its first characters match
// exactly, case included. For example, "cart" starts with "car", but "car" does not start with
// "cart" because the length check fails first.
bool StartsWith(const CString& word, const CString& text)
{
    return word.GetLength() >= text.GetLength() && wcsncmp(word.GetString(), text.GetString(), text.GetLength()) == 0;
}

} // namespace

CString CTopView::EditText() const
{
    // Before the edit window exists, the text is empty.
    if (!m_edit.IsWindow()) return CString();
    const int length = m_edit.GetWindowTextLength();
    // The buffer is one longer than the text so that GetWindowTextW has room for its terminator.
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(m_edit, &buffer[0], length + 1);
    return CString(buffer.c_str());
}

void CTopView::SetEditText(const CString& text)
{
    m_edit.SetWindowText(text.GetString());
    // Both selection ends are set to the text length, so the caret lands after the last character
    // and nothing stays selected.
    m_edit.SendMessage(EM_SETSEL, text.GetLength(), text.GetLength());
}

void CTopView::SetSearchHistory(const std::vector<CString>& history)
{
    m_searchHistory = history;
    // The list is refiltered against the text already typed, so it never shows words from the old
    // history.
    FilterHistory(EditText());
}

void CTopView::FilterHistory(const CString& text)
{
    // The list is rebuilt from scratch. The selection is reset to -1 so that no old index points
    // into the new items, and the size then follows the new count.
    m_history.m_items.clear();
    for (const CString& word : m_searchHistory)
        if (text.IsEmpty() || StartsWith(word, text)) m_history.m_items.push_back(word);
    m_history.SetCurSel(-1);
    m_history.UpdateSize();
}

void CTopView::ShowHistory()
{
    if (!m_history.IsWindow()) return;
    RECT edit = {};
    m_edit.GetWindowRect(&edit);
    ScreenToClient(&edit);
    // The list is placed 4 pixels left of the edit and 4 below it, in this view's client
    // coordinates. SWP_NOACTIVATE keeps the keyboard focus in the edit.
    m_history.SetWindowPos(HWND_TOP, edit.left - 4, edit.bottom + 4, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CTopView::HideHistory()
{
    if (m_history.IsWindow()) m_history.ShowWindow(SW_HIDE);
}

void CTopView::OnSearchTextChanged()
{
    // This flag is set while the view itself writes a history word into the edit. The change
    // notice that write raises would otherwise refilter the list down to that word and close it.
    if (m_suppressRefilter) return;
    const CString text = EditText();
    FilterHistory(text);
    const auto& items = m_history.m_items;
    // The list shows only for a non-empty text typed into the focused edit, and only if some other
    // word matches. For example, with history {"car", "cart"}, the text "car" shows both words,
    // while "cart" leaves one item equal to the text and hides the list.
    const bool onlyThisWord = items.size() == 1 && items[0] == text;
    if (!text.IsEmpty() && ::GetFocus() == m_edit && !items.empty() && !onlyThisWord)
        ShowHistory();
    else
        HideHistory();
}

void CTopView::OnHistorySelect()
{
    const int current = m_history.GetCurSel();
    if (current >= 0 && current < static_cast<int>(m_history.m_items.size())) {
        m_suppressRefilter = true;
        SetEditText(m_history.GetItemText(current));
        m_suppressRefilter = false;
    }
    HideHistory();
}

LRESULT CTopView::OnCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    // Only EN_CHANGE from the edit is taken here; every other command passes on unhandled.
    if (reinterpret_cast<HWND>(lParam) == m_edit.m_hWnd && HIWORD(wParam) == EN_CHANGE) {
        OnSearchTextChanged();
        return 0;
    }
    handled = FALSE;
    return 0;
}

LRESULT CTopView::OnEditSetFocus(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // Kept so that Escape can restore what the box held before the user began typing.
    m_textAtFocus = EditText();
    handled = FALSE;
    return 0;
}

LRESULT CTopView::OnEditKillFocus(UINT, WPARAM, LPARAM, BOOL& handled)
{
    HideHistory();
    m_activationClick = false;
    handled = FALSE;
    return 0;
}

LRESULT CTopView::OnEditMouseActivate(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // A click that moves the focus into the edit is marked here, so the button-down handler skips
    // opening the list for that first click.
    if (::GetFocus() != m_edit) m_activationClick = true;
    handled = FALSE;
    return 0;
}

LRESULT CTopView::OnEditKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    const bool listShown = m_history.IsWindow() && m_history.IsWindowVisible();
    const int count = static_cast<int>(m_history.m_items.size());
    const int current = m_history.GetCurSel();
    switch (wParam) {
    case VK_ESCAPE:
        // The first Escape closes the list. A second one moves the focus to this view and restores
        // the text from when the edit was focused; because the edit no longer has focus, the
        // refilter this write triggers keeps the list hidden.
        if (listShown) {
            HideHistory();
        } else {
            SetFocus();
            m_edit.SetWindowText(m_textAtFocus.GetString());
        }
        return 0;
    case VK_RETURN:
        // Enter on a selected list item only takes that word into the box. Otherwise it raises
        // OnSearch with the edit's text.
        if (listShown && current >= 0 && current < count) {
            m_suppressRefilter = true;
            SetEditText(m_history.GetItemText(current));
            m_suppressRefilter = false;
            HideHistory();
        } else if (OnSearch) {
            OnSearch(EditText());
        }
        return 0;
    case VK_UP:
    case VK_DOWN: {
        const bool up = wParam == VK_UP;
        // Up from no selection or Down from the last item falls through, so the edit gets the key.
        // With 3 items, Down from -1 selects 0, and Up from 0 selects -1, which leaves the text
        // unchanged.
        if (!listShown || (up ? current < 0 : current >= count - 1)) break;
        m_history.SetCurSel(up ? current - 1 : current + 1);
        const int chosen = m_history.GetCurSel();
        if (chosen >= 0 && chosen < count) {
            m_suppressRefilter = true;
            SetEditText(m_history.GetItemText(chosen));
            m_suppressRefilter = false;
        }
        return 0;
    }
    default:
        break;
    }
    handled = FALSE;
    return 0;
}

LRESULT CTopView::OnEditChar(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Enter and Escape are keys of ours: the edit would beep at them.
    if (wParam == L'\r' || wParam == 0x1B) return 0;
    handled = FALSE;
    return 0;
}

LRESULT CTopView::OnEditButtonDown(UINT, WPARAM, LPARAM, BOOL& handled)
{
    handled = FALSE;
    // Handled is cleared first so the edit still places its caret. Only the list is skipped for an
    // activating click.
    if (m_activationClick) {
        m_activationClick = false;
        return 0;
    }
    const auto& items = m_history.m_items;
    if (!items.empty()) {
        // This follows the same rule as typing: a sole match equal to the text hides the list
        // instead of showing it.
        if (items.size() == 1 && items[0] == EditText())
            HideHistory();
        else
            ShowHistory();
    }
    m_activationClick = false;
    return 0;
}

LRESULT CTopView::OnEditOtherButtonDown(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // Other buttons clear the mark, so a later left click is never taken for the activating one.
    m_activationClick = false;
    handled = FALSE;
    return 0;
}

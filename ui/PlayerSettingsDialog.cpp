/*
 * Edits a copy of CPlayerSettings on a dialog with one tab, whose page is a CPageDialog that
 * forwards its messages to this dialog's alternate map 1. OnInitDialog creates the page and fills
 * its controls from the copy. OnOk parses and range-checks the interval, and only then writes both
 * fields and ends with IDOK, so Cancel leaves the copy as it was.
 */
#include "PlayerSettingsDialog.h"

#include "DialogFrame.h"
#include "Text.h"
#include "TextTable.h"
#include "WindowUtil.h"

#include <cwchar>

// The page gets this dialog as owner to route its messages.
CPlayerSettingsDialog::CPlayerSettingsDialog(const CPlayerSettings& settings) : m_settings(settings), m_page(this)
{
    DialogFrame::RegisterControls();
}

bool CPlayerSettingsDialog::ParseInterval(const CString& text, int& interval)
{
    const wchar_t* start = text.GetString();
    wchar_t* end = nullptr;
    const long value = std::wcstol(start, &end, 10);
    // Only a string that wcstol uses up entirely is accepted: "12x" fails, " 12" gives 12, and ""
    // gives 0 because end stays on the terminator.
    if (*end != L'\0') return false;
    // long is 32 bits here: the conversion saturates at the int range itself.
    interval = static_cast<int>(value);
    return true;
}

LRESULT CPlayerSettingsDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    HWND tab = GetDlgItem(IDC_TAB);
    DialogFrame::InsertTab(tab, 0, texts[5][3]);
    DialogFrame::PlacePage(tab, m_page.Create(m_hWnd), true);
    // The controls are on the page's template, not on the dialog.
    m_autoPlay = m_page.GetDlgItem(IDC_AUTO_PLAY);
    m_interval = m_page.GetDlgItem(IDC_INTERVAL);
    ::SendMessageW(m_autoPlay, BM_SETCHECK, m_settings.autoPlay ? BST_CHECKED : BST_UNCHECKED, 0);
    CString interval;
    interval.Format(L"%d", m_settings.interval);
    ::SetWindowTextW(m_interval, interval);
    SetWindowText(texts[5][2]);
    SetDlgItemText(IDOK, texts[5][0]);
    SetDlgItemText(IDCANCEL, texts[5][1]);
    m_page.SetDlgItemText(IDC_AUTO_PLAY, texts[5][4]);
    m_page.SetDlgItemText(IDC_INTERVAL_LABEL, texts[5][5]);
    m_page.SetDlgItemText(IDC_UNIT, texts[5][6]);
    // FALSE keeps the system from setting the default focus.
    return FALSE;
}

LRESULT CPlayerSettingsDialog::OnOk(WORD, WORD, HWND, BOOL&)
{
    int interval = m_settings.interval;
    // Text that is no number keeps the old interval, as before.
    ParseInterval(zel::GetWindowText(m_interval), interval);
    // The player takes no pause outside the range the label names: refuse it
    // and keep the dialog open for a correction.
    if (interval < INTERVAL_MIN || interval > INTERVAL_MAX) {
        CString message;
        message.Format(texts[99][18].GetString(), int(INTERVAL_MIN), int(INTERVAL_MAX));
        ::MessageBoxW(m_hWnd, message, texts[5][2], MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(m_interval);
        ::SendMessageW(m_interval, EM_SETSEL, 0, -1);
        return 0;
    }
    // The check box is read only once the interval has passed.
    m_settings.autoPlay = ::SendMessageW(m_autoPlay, BM_GETCHECK, 0, 0) == BST_CHECKED;
    m_settings.interval = interval;
    EndDialog(IDOK);
    return 0;
}

LRESULT CPlayerSettingsDialog::OnCancel(WORD, WORD, HWND, BOOL&)
{
    EndDialog(IDCANCEL);
    return 0;
}

/*
 * Paints the about dialog's texts onto the template's background control and sets the dialog's
 * caption and OK button from the text table. OnInitDialog subclasses that control into
 * CBackgroundView. Its first WM_PAINT creates three fonts, which it reuses on later paints until
 * its destructor deletes them.
 */
#include "AboutDialog.h"

#include "TextTable.h"
#include "ViewDrawing.h"

namespace {

const wchar_t PRODUCT_NAME[] = L"KORVID";
const wchar_t VERSION[] = L"2.1";
const wchar_t ICON_CREDIT[] = L"Icons: drawn for KORVID";

void DrawTextAt(HDC dc, HFONT font, int x, int y, const CString& text)
{
    // The previous font is selected back after the text is drawn, so the device context is left as
    // it was found.
    const HGDIOBJ old = ::SelectObject(dc, font);
    ::TextOutW(dc, x, y, text.GetString(), text.GetLength());
    ::SelectObject(dc, old);
}

} // namespace

CAboutDialog::CBackgroundView::~CBackgroundView()
{
    for (HFONT font : {m_bold, m_regular, m_small})
        if (font) ::DeleteObject(font);
}

LRESULT CAboutDialog::CBackgroundView::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    PAINTSTRUCT paint = {};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client = {};
    GetClientRect(&client);
    FillSolid(dc, client, RGB(255, 255, 255));
    // A font is created only when its member is still null, so one set of fonts serves every
    // paint.
    if (!m_bold) m_bold = CreateIconTitleFont(true);
    if (!m_regular) m_regular = CreateIconTitleFont(false);
    if (!m_small) m_small = CreatePointFont(80, FW_NORMAL, L"MS UI Gothic");
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    DrawTextAt(dc, m_bold, 12, 28, PRODUCT_NAME);
    DrawTextAt(dc, m_regular, 12, 44, CString(L"Version ") + VERSION);
    DrawTextAt(dc, m_small, 15, 209, ICON_CREDIT);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

LRESULT CAboutDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    SetWindowText(texts[11][0]);
    SetDlgItemText(IDOK, texts[11][1]);
    m_background.SubclassWindow(GetDlgItem(IDC_BACKGROUND));
    return FALSE;
}

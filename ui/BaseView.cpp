/*
 * Fills the whole client area with the base colour on each WM_PAINT, into the DC given in wParam
 * when there is one.
 */
#include "BaseView.h"

#include "ViewDrawing.h"

CBaseView::~CBaseView()
{
    if (IsWindow()) DestroyWindow();
}

LRESULT CBaseView::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    PAINTSTRUCT paint = {};
    HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : ::BeginPaint(m_hWnd, &paint);
    RECT client = {};
    GetClientRect(&client);
    FillSolid(dc, client, BACKGROUND);
    if (!wParam) ::EndPaint(m_hWnd, &paint);
    return 0;
}

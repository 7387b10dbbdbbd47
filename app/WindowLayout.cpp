// The two window layouts, standard and slim, each with its own remembered
// placement, folder pane width and pane visibility.
#include "Application.h"

#include "Editor.h"

namespace {

// Adds or removes the maximise box and has the frame redrawn without moving it.
void SetMaximizeBox(HWND frame, bool on)
{
    // The mask is complemented at the full LONG_PTR width, so only the maximise bit is cleared and
    // the other style bits stay.
    LONG_PTR style = ::GetWindowLongPtrW(frame, GWL_STYLE);
    style = on ? (style | WS_MAXIMIZEBOX) : (style & ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX));
    ::SetWindowLongPtrW(frame, GWL_STYLE, style);
    ::SetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

} // namespace

bool CApplication::IsSlimLayout() const
{
    return m_editor->IsSlimLayout();
}

void CApplication::SaveWindowPlacement()
{
    // Without a window there is nothing to read, and the geometry saved earlier stays.
    if (!m_mainForm.IsWindow()) return;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (!::GetWindowPlacement(m_mainForm.m_hWnd, &placement)) return;
    if (IsSlimLayout()) {
        // Slim geometry has no maximised flag because ApplyLayout always shows the slim window
        // normal.
        m_slimGeometry = CSlimGeometry{placement.rcNormalPosition, m_editor->m_treeWidth, m_editor->m_treeShown};
    } else {
        // A minimised window that restores to maximised counts as maximised, and rcNormalPosition
        // still holds the restored rectangle.
        m_standardGeometry = CStandardGeometry{(placement.flags & WPF_RESTORETOMAXIMIZED) != 0 ||
                                                   placement.showCmd == SW_SHOWMAXIMIZED,
                                               placement.rcNormalPosition, m_editor->m_treeWidth,
                                               m_editor->m_treeShown};
    }
}

void CApplication::ApplyLayout(bool restorePosition)
{
    if (!m_mainForm.IsWindow()) return;
    HWND frame = m_mainForm.m_hWnd;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (!::GetWindowPlacement(frame, &placement)) return;
    // A reference into placement, so every edit below reaches SetWindowPlacement.
    RECT& rect = placement.rcNormalPosition;

    if (!IsSlimLayout()) {
        SetMaximizeBox(frame, true);
        if (m_standardGeometry) {
            const CStandardGeometry& stored = *m_standardGeometry;
            m_editor->m_treeWidth = stored.treeWidth;
            m_editor->m_treeShown = stored.treeShown;
            placement.showCmd = stored.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
            if (restorePosition) {
                rect = stored.rect;
            } else {
                // Keeps the current top-left and takes only the stored size: left 100, top 50 with
                // a stored 800x600 rect gives (100,50)-(900,650).
                rect.right = rect.left + Width(stored.rect);
                rect.bottom = rect.top + Height(stored.rect);
            }
        }
    } else {
        SetMaximizeBox(frame, false);
        if (m_slimGeometry) {
            const CSlimGeometry& stored = *m_slimGeometry;
            m_editor->m_treeWidth = stored.treeWidth;
            m_editor->m_treeShown = stored.treeShown;
            if (restorePosition) {
                rect = stored.rect;
            } else {
                rect.bottom = rect.top + Height(stored.rect);
            }
        } else {
            // With no slim geometry saved yet, the slim layout starts with its folder pane hidden.
            m_editor->m_treeShown = false;
        }
        placement.showCmd = SW_SHOWNORMAL;
        // The frame's size limits give the slim window its fixed width.
        rect.right = rect.left;
    }
    // Clears flags carried over from GetWindowPlacement, such as WPF_RESTORETOMAXIMIZED, so they
    // do not override the showCmd chosen above.
    placement.flags = 0;
    ::SetWindowPlacement(frame, &placement);
    // Lays the panes out again with the tree width and visibility just restored.
    m_editor->Layout();
}

void CApplication::ToggleLayout()
{
    // Saves under the old layout first, otherwise the old geometry would be stored as the new
    // layout's.
    SaveWindowPlacement();
    m_editor->SetSlimLayout(!IsSlimLayout());
    // Passing false keeps the window where it is and changes only its size.
    ApplyLayout(false);
}

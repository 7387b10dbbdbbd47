/*
 * Answers each strip service by forwarding to the application or the editor given at construction.
 * The tree and bookmark bar setters only write editor fields. Layout is a separate call that
 * applies them.
 */
#include "ViewServices.h"

#include "Application.h"
#include "Editor.h"
#include "ListColumns.h"
#include "Player.h"
#include "QuindLane.h"
#include "StoreServer.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

// Dereferences without a check, so the application must already hold a factory; the list and trash
// can getters below rely on the same precondition.
CWaveformFactory& CViewServices::GetWaveformFactory() { return *m_application.GetWaveformFactory(); }

CWaveformList& CViewServices::GetWaveformList() { return *m_application.GetWaveformList(); }

int CViewServices::GetWaveformDrawType() const { return m_application.GetWaveformDrawType(); }

bool CViewServices::IsTreePaneShown() const { return m_editor.m_treeShown; }

int CViewServices::GetTreeWidth() const { return m_editor.GetTreeWidth(); }

// Only stores the width; nothing moves until Layout runs.
void CViewServices::SetTreeWidth(int width) { m_editor.m_treeWidth = width; }

void CViewServices::Layout() { m_editor.Layout(); }

const FolderItemMap& CViewServices::GetFolderItems() const { return m_application.GetFolderItemMap(); }

double CViewServices::GetVolume() const { return m_application.GetVolume(); }

void CViewServices::SetVolume(double volume) { m_application.SetVolume(volume); }

bool CViewServices::GetLooping() const { return m_application.GetLooping(); }

bool CViewServices::IsPaused() const { return m_application.IsPaused(); }

// Seconds is written on every path, and set to 0 when no item is current. The result tells whether
// that 0 is a real duration.
bool CViewServices::GetPlayerItemDuration(double& seconds) const
{
    PlayItemPtr item = m_application.GetPlayer()->GetCurrentItem();
    seconds = item ? item->duration : 0;
    return item != nullptr;
}

void CViewServices::Seek(double seconds) { m_application.Seek(seconds); }

CString CViewServices::GetCurrentPath() const { return m_application.GetShownPath(); }

double CViewServices::GetCurrentDuration() const { return m_application.GetShownLength(); }

double CViewServices::GetCurrentPosition() const { return m_application.GetShownPosition(); }

bool CViewServices::IsBookmarkBarShown() const { return m_editor.m_bookmarkBarShown; }

int CViewServices::GetBookmarkBarHeight() const { return m_editor.GetBookmarkBarHeight(); }

int CViewServices::GetBookmarkBarMinHeight() const { return m_editor.GetBookmarkBarMinHeight(); }

void CViewServices::SetBookmarkBarHeight(int height) { m_editor.m_bookmarkBarHeight = height; }

bool CViewServices::IsTimeBarShown() const { return m_editor.GetListView()->m_showTimeBar; }

bool CViewServices::IsWaveColumnShown() const
{
    // Find may return null, so a column missing from the set counts as hidden rather than failing.
    ListColumnPtr column = m_editor.GetListHeaderView()->GetColumns()->Find(COLUMN_WAVES);
    return column && column->visible;
}

// A tree view whose window was never created or is destroyed gives null instead of a handle that
// names no window.
HWND CViewServices::GetTreeWindow() const
{
    HWND tree = m_editor.GetTreeView()->m_hWnd;
    return ::IsWindow(tree) ? tree : nullptr;
}

void CViewServices::GetLevels(double& left, double& right) const { m_application.GetLevels(left, right); }

CTrashCan& CViewServices::GetTrashCan() { return *m_application.GetTrashCan(); }

// Each call builds a fresh store server just to read its label; the home page is the URL for the
// root path "/".
CString CViewServices::GetStoreName() const { return CStoreServer().GetLabel(); }

CString CViewServices::GetStoreHomePage() const { return CStoreServer().GetUrl(L"/"); }

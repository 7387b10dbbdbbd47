// The editor as the main window's drop target: sounds dragged out of the
// list onto the tree or the bookmark bar, and folders dragged in from another
// program onto the tree. OLE calls all four methods on the UI thread inside
// its drag loop; the commands a drop starts run later, from the hidden window.
#include "Editor.h"

#include "Application.h"
#include "BookmarkNode.h"
#include "ContentNode.h"
#include "DropDecision.h"
#include "WindowBoundary.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <exception>
#include <vector>

namespace {

// Runs a method's body; an exception must not unwind through OLE's frames,
// so it is kept for the message loop that rethrows it on its own frame.
template <class Body>
HRESULT AtBoundary(Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        ATL::KeepWindowException(std::current_exception());
        return E_UNEXPECTED;
    }
}

bool Contains(HWND window, POINT screen)
{
    RECT rect = {};
    return ::IsWindow(window) && ::GetWindowRect(window, &rect) && ::PtInRect(&rect, screen);
}

// What lies under a screen point: a tree row or a bar item (either may be
// empty over free space), or neither view.
struct CDropSpot {
    bool inTree = false;
    bool inBar = false;
    TreeNodePtr node;
    BookmarkNodePtr barItem;
};

CDropSpot FindDropSpot(CTreeView& tree, CBookmarkBar& bar, POINT screen)
{
    CDropSpot spot;
    if (Contains(tree, screen)) {
        spot.inTree = true;
        POINT client = screen;
        ::ScreenToClient(tree, &client);
        spot.node = tree.HitTest(client.y);
    } else if (Contains(bar, screen)) {
        spot.inBar = true;
        POINT client = screen;
        ::ScreenToClient(bar, &client);
        spot.barItem = bar.HitTest(client);
    }
    return spot;
}

const FORMATETC HDROP_FORMAT = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

} // namespace

STDMETHODIMP CEditor::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == IID_IDropTarget || iid == IID_IUnknown) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CEditor::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (data) data->AddRef();
    if (m_dragData) m_dragData->Release();
    m_dragData = data;
    const HRESULT result = AtBoundary([&] {
        if (!m_listView->m_dragging) CollectDroppedPaths(data);
        return S_OK;
    });
    if (FAILED(result)) {
        if (effect) *effect = DROPEFFECT_NONE;
        return result;
    }
    return DragOver(keyState, point, effect);
}

STDMETHODIMP CEditor::DragOver(DWORD, POINTL point, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    const DWORD offered = *effect;
    *effect = DROPEFFECT_NONE;
    return AtBoundary([&] {
        *effect = DecideDrop(POINT{point.x, point.y}, offered);
        return S_OK;
    });
}

STDMETHODIMP CEditor::DragLeave()
{
    return AtBoundary([&] {
        EndDrag();
        return S_OK;
    });
}

STDMETHODIMP CEditor::Drop(IDataObject*, DWORD, POINTL point, DWORD* effect)
{
    const DWORD offered = effect ? *effect : DROPEFFECT_NONE;
    if (effect) *effect = DROPEFFECT_NONE;
    const HRESULT started = AtBoundary([&] {
        StartDropWork(POINT{point.x, point.y}, offered);
        return S_OK;
    });
    const HRESULT ended = AtBoundary([&] {
        EndDrag();
        return S_OK;
    });
    return FAILED(started) ? started : ended;
}

void CEditor::RunDropWork()
{
    if (m_dropWork.empty()) return;
    const std::function<void()> work = std::move(m_dropWork.front());
    m_dropWork.pop_front();
    work();
}

void CEditor::CollectDroppedPaths(IDataObject* data)
{
    m_droppedPaths.clear();
    m_dragHasFolders = false;
    m_dragHasSounds = false;
    FORMATETC format = HDROP_FORMAT;
    STGMEDIUM medium = {};
    if (!data || data->GetData(&format, &medium) != S_OK) return;
    // Released on every path: the medium may hold the other program's memory.
    struct CMediumOwner {
        STGMEDIUM& medium;
        ~CMediumOwner() { ::ReleaseStgMedium(&medium); }
    } owner{medium};
    if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) return;
    const HDROP drop = static_cast<HDROP>(medium.hGlobal);
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<wchar_t> name;
    for (UINT i = 0; i < count; ++i) {
        name.assign(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        if (!::DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size()))) continue;
        const CString path(name.data());
        if (::PathIsDirectoryW(path)) {
            m_dragHasFolders = true;
        } else if (::PathFileExistsW(path) && m_application.IsSupportedFile(path)) {
            m_dragHasSounds = true;
        } else {
            continue;
        }
        m_droppedPaths.push_back(path);
    }
}

DWORD CEditor::DecideDrop(POINT point, DWORD offered)
{
    const CDropSpot spot = FindDropSpot(*m_treeView, *m_bookmarkBar, point);
    CDropEffect decision = DROP_NONE;
    TreeNodePtr treeHighlight;
    BookmarkNodePtr barHighlight;
    if (m_listView->m_dragging) {
        const TreeNodePtr source = m_treeView->GetSelectedNode();
        if (spot.inTree) {
            decision = ListDropOnTree(source, spot.node);
            if (decision != DROP_NONE) treeHighlight = spot.node;
        } else if (spot.inBar) {
            decision = ListDropOnBar(source, spot.barItem);
            if (decision != DROP_NONE) barHighlight = spot.barItem;
        }
    } else if (spot.inTree) {
        // Folders are registered wherever they drop, so no row is marked.
        decision = ShellDropOnTree(m_dragHasFolders, m_dragHasSounds, (offered & DROPEFFECT_COPY) != 0);
    }
    // Only a change repaints: OLE asks many times a second.
    if (m_treeView->GetDropHighlight() != treeHighlight) m_treeView->SetDropHighlight(treeHighlight);
    if (m_bookmarkBar->GetDropHighlight() != barHighlight) m_bookmarkBar->SetDropHighlight(barHighlight);
    // The list's drag offers no move: its own cursor shows one while this is 2.
    m_listView->m_dropEffect = decision;
    return decision == DROP_NONE ? DROPEFFECT_NONE : DROPEFFECT_COPY;
}

void CEditor::StartDropWork(POINT point, DWORD offered)
{
    const CDropSpot spot = FindDropSpot(*m_treeView, *m_bookmarkBar, point);
    if (!m_listView->m_dragging) {
        ::SetForegroundWindow(m_mainWindow);
        if (!spot.inTree || ShellDropOnTree(m_dragHasFolders, m_dragHasSounds, (offered & DROPEFFECT_COPY) != 0) == DROP_NONE)
            return;
        const std::vector<CString> folders = m_droppedPaths;
        PostDropWork([this, folders] {
            for (const CString& folder : folders) m_application.AddSoundFolder(folder);
        });
        return;
    }

    const TreeNodePtr source = m_treeView->GetSelectedNode();
    TreeNodePtr target;
    if (spot.inTree && ListDropOnTree(source, spot.node) != DROP_NONE) target = spot.node;
    if (spot.inBar && ListDropOnBar(source, spot.barItem) != DROP_NONE) target = spot.barItem;
    if (!target) return;
    const ListItemVector items = m_listView->GetSelectedItems();
    if (auto folder = std::dynamic_pointer_cast<CContentNode>(target)) {
        PostDropWork([this, folder, items] { m_application.MoveItemsToFolder(folder, items); });
        return;
    }
    const auto into = std::dynamic_pointer_cast<CBookmarkNode>(target);
    if (auto from = std::dynamic_pointer_cast<CBookmarkNode>(source))
        PostDropWork([this, from, into, items] { m_application.MoveItemsToBookmarkFolder(items, from, into); });
    else
        PostDropWork([this, into, items] { m_application.AddItemsToBookmarkFolder(items, into); });
}

void CEditor::PostDropWork(std::function<void()> work)
{
    m_dropWork.push_back(std::move(work));
    // Without the hidden window nothing would ever run it.
    if (!::PostMessageW(m_application.GetHiddenWindow(), WM_APP_DROPWORK, 0, 0)) m_dropWork.pop_back();
}

void CEditor::EndDrag()
{
    if (m_dragData) m_dragData->Release();
    m_dragData = nullptr;
    m_listView->m_dropEffect = DROP_NONE;
    // Both repaint; the tree also drops a pending delayed rename.
    m_treeView->SetDropHighlight(nullptr);
    m_bookmarkBar->SetDropHighlight(nullptr);
}

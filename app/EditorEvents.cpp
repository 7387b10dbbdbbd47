// The editor's answers to its views' events: each changes the editor's own
// state or forwards to a command of the application.
#include "Editor.h"

#include "Application.h"
#include "BookmarkNode.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "FileDataObject.h"
#include "FolderKinds.h"
#include "FolderItemResolver.h"
#include "ListColumns.h"
#include "Path.h"
#include "PlaybackRules.h"
#include "Player.h"
#include "QuindLane.h"
#include "StorePage.h"
#include "TrashCan.h"
#include "TrashCanRootNode.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

#include <new>
#include <set>

namespace {

// These are the keys the column sets are looked up by. The empty code is what non-content nodes
// and kindless content folders get, and OnWaveColumnToggle walks all four.
const CString KIND_CODES[] = {L"", L"10", L"20", L"21"};

// The kind code of a content folder, else of its nearest content ancestor that has one.
CString FindKindCode(const TreeNodePtr& node)
{
    // The walk climbs through non-content ancestors instead of stopping at them. For example, a
    // content folder with an empty kind under one whose kind is "20" yields "20".
    for (TreeNodePtr at = node; at; at = at->GetParent()) {
        if (auto content = std::dynamic_pointer_cast<CContentNode>(at); content && !content->GetKind().IsEmpty())
            return content->GetKind();
    }
    // With no kinded content folder up to the root, the result is the empty code, the first of
    // KIND_CODES.
    return CString();
}

void ShowView(HWND window, bool show)
{
    // Views whose windows were never created, or are already destroyed, are skipped.
    if (::IsWindow(window)) ::ShowWindow(window, show ? SW_SHOW : SW_HIDE);
}

// The resources' cursors: a move in the tree, a drop onto the bookmark bar.
const WORD CURSOR_MOVE = 103;
const WORD CURSOR_BAR = 104;

// With own set, the executable's module supplies the resource cursors above. Otherwise a null
// instance loads a system cursor such as IDC_NO or IDC_ARROW.
void ShowCursor(LPCWSTR id, bool own)
{
    ::SetCursor(::LoadCursorW(own ? ::GetModuleHandleW(nullptr) : nullptr, id));
}

} // namespace

void CEditor::BindViewEvents()
{
    m_topView->SetOnTabClick([this](CTabType tab) { OnTabChanged(tab); });
    m_topView->SetOnSearch([this](CString text) { OnSearch(text); });
    m_topView->SetOnToggleLayout([this] { m_application.ToggleLayout(); });

    m_treeView->SetOnSelChanged([this](TreeNodePtr node) { OnTreeSelChanged(node); });
    m_treeView->SetOnRename([this](TreeNodePtr node, CString name) { m_application.RenameNode(node, name); });
    m_treeView->SetOnQueryItemCount([this](TreeNodePtr node, CItemCountType type, int& count, bool& hasCount) {
        OnQueryItemCount(node, type, count, hasCount);
    });
    // Only content folders below the top nodes and bookmark folders may be dragged. Roots, top
    // nodes, store nodes and the trash cannot.
    m_treeView->SetOnQueryCanDrag([](TreeNodePtr node, bool& canDrag) {
        canDrag = (IsContentFolder(node) && !std::dynamic_pointer_cast<CContentTopNode>(node)) ||
                  IsBookmarkFolder(node);
    });
    m_treeView->SetOnDragOver([this](TreeNodePtr node, POINT point) { OnTreeDragOver(node, point); });
    m_treeView->SetOnDragCancel([this](TreeNodePtr, POINT) { EndTreeDrag(); });
    // Closing the tree header only clears the flag; Layout then gives the tree's width to the
    // list. The list header's show-tree event below undoes this.
    m_treeHeaderView->SetOnClose([this] {
        m_treeShown = false;
        Layout();
    });

    m_listView->SetOnItemDblClick([this](ListItemPtr item) {
        // A double-click on an unselected row does nothing. Otherwise the play list is cleared,
        // then the item plays within the tree's selected folder.
        if (!item || !item->selected) return;
        m_application.ClearPlayList();
        m_application.PlayItem(m_treeView->GetSelectedNode(), item, 0);
    });
    // The application sorts the list's own vector in place, then brings the play list into the
    // same order.
    m_listView->SetOnSort([this](ListItemVector* items) {
        m_application.SortItems(*items);
        m_application.UpdatePlayListOrder();
    });
    m_listView->SetOnSelChanged([this](CListView::CSelectMethod method) { OnListSelChanged(method); });
    m_listView->SetOnBeginDrag([this](IDataObject** data) { OnListBeginDrag(data); });
    m_listView->SetOnQueryCanEdit([this](ListItemPtr, ListColumnPtr, bool& canEdit) {
        // Every cell is editable except while the trash root is selected in the tree.
        canEdit = m_treeView->GetSelectedNode() != m_application.GetTrashCanRoot();
    });
    m_listView->SetOnEdit([this](ListItemPtr item, ListColumnPtr column, CString text) {
        if (column) m_application.SetItemText(item, column->type, text);
    });
    m_listHeaderView->SetOnColumnClick([this](ListColumnPtr column) { OnColumnClick(column); });
    m_listHeaderView->SetOnShowTree([this] {
        m_treeShown = true;
        Layout();
    });

    m_bottomView->GetPlayButton()->SetOnClick([this](CToolButton*) { m_application.Play(); });
    m_bottomView->GetStopButton()->SetOnClick([this](CToolButton*) { m_application.Stop(); });
    m_bottomView->GetPreviousButton()->SetOnClick([this](CToolButton*) { m_application.PlayPrevious(); });
    m_bottomView->GetNextButton()->SetOnClick([this](CToolButton*) { m_application.PlayNextItem(); });
    m_bottomView->GetCurrentSampleButton()->SetOnClick([this](CToolButton*) { m_application.ShowCurrentItem(); });
    m_bottomView->GetLoopButton()->SetOnClick([this](CToolButton*) { m_application.ToggleLooping(); });
    m_bottomView->GetBookmarkBarButton()->SetOnClick([this](CToolButton*) {
        m_bookmarkBarShown = !m_bookmarkBarShown;
        Layout();
    });
    // The list repaints with or without its time bar, and the bottom view relays out so the button
    // can show the new state.
    m_bottomView->GetTimeBarButton()->SetOnClick([this](CToolButton*) {
        m_listView->m_showTimeBar = !m_listView->m_showTimeBar;
        m_listView->Invalidate();
        m_bottomView->UpdateLayout();
    });
    m_bottomView->GetWaveFormButton()->SetOnClick([this](CToolButton*) { OnWaveColumnToggle(); });
}

void CEditor::OnTabChanged(CTabType tab)
{
    // The tab being left stores its selection before SelectTab moves the tree to another root.
    // Only the contents and bookmark tabs remember a node.
    const int previous = m_topView->m_currentTab;
    if (tab != previous) {
        if (previous == TAB_CONTENTS) m_contentsMemory = m_treeView->GetSelectedNode();
        if (previous == TAB_BOOKMARK) m_bookmarkMemory = m_treeView->GetSelectedNode();
    }
    SelectTab(tab);
    // If SelectTab left the current tab as it was, the tree still shows the same root and nothing
    // is restored.
    if (m_topView->m_currentTab == previous) return;
    TreeNodePtr remembered;
    TreeNodePtr root;
    if (tab == TAB_CONTENTS) {
        remembered = m_contentsMemory.lock();
        root = m_application.GetContentRoot();
    } else if (tab == TAB_BOOKMARK) {
        remembered = m_bookmarkMemory.lock();
        root = m_application.GetBookmarkRoot();
    }
    // A folder deleted meanwhile is no longer below its root.
    if (remembered && root && remembered->IsInSubtreeOf(root)) m_treeView->SelectNode(remembered);
}

void CEditor::OnSearch(const CString& text)
{
    // Surrounding whitespace is trimmed, so a blank query starts no search. Focus moves to the
    // list only if its window exists.
    CString query = text;
    query.Trim();
    if (query.IsEmpty()) return;
    m_application.Search(query);
    if (m_listView->IsWindow()) ::SetFocus(*m_listView);
}

void CEditor::OnTreeSelChanged(const TreeNodePtr& node)
{
    // Pending waveform requests are cancelled before the list is refilled. The pane bits are
    // cleared so each branch sets only the panes it needs.
    m_application.GetWaveformFactory()->CancelRequests();
    m_paneBits = 0;
    CString kind;
    ListItemVector items;
    std::shared_ptr<CQuindLane> store = m_application.GetQuindLane();
    if (!node) {
        items = m_application.GetSearchResults();
    } else if (auto content = std::dynamic_pointer_cast<CContentNode>(node)) {
        kind = FindKindCode(node);
        items = LookupFolderItems(content->GetPath(), m_application.GetFolderItemMap());
    } else if (auto bookmark = std::dynamic_pointer_cast<CBookmarkNode>(node)) {
        items = bookmark->members;
    } else if (node == store->GetRoot()) {
        m_paneBits = m_pageOpened ? PANE_HTML : 0;
    } else if (auto link = std::dynamic_pointer_cast<CQuindLaneLinkNode>(node)) {
        m_treeView->Redraw();
        m_paneBits = PANE_HTML;
        if (m_openPage && IsStorePage(link->url, m_application.GetStoreServer())) {
            m_openPage(link->url);
            m_pageOpened = true;
        }
    } else if (node == m_application.GetTrashCanRoot()) {
        items = m_application.GetTrashCan()->GetRootItems();
    }
    // The banner bit is added only for store nodes, and only once the banner has pictures.
    if (IsStoreNode(node) && m_bannerView->GetPictureCount() > 0) m_paneBits |= PANE_BANNER;

    m_shownKindCode = kind;
    // The column set of the new kind is applied before the items are set and the views are laid
    // out. Nodes without a kind use the set of the empty code.
    m_listHeaderView->GetColumns()->ApplyColumnSet(m_columnSets.Get(kind));
    m_listHeaderView->Invalidate();
    m_listView->SetItems(std::move(items));
    Layout();

    const bool html = (m_paneBits & PANE_HTML) != 0;
    // A list hidden under the html pane keeps no selection.
    if (!html) RestoreListSelection(node);
    ShowView(m_listHeaderView->m_hWnd, !html);
    ShowView(m_listView->m_hWnd, !html);
    if (m_htmlView) ShowView(m_htmlView->m_hWnd, html);
    m_bottomView->Invalidate();
}

void CEditor::RestoreListSelection(const TreeNodePtr& node)
{
    PlayItemPtr current = m_application.GetCurrentItem();
    // No folder on both sides means the search results.
    const int serial = current && m_application.GetPlayFolder() == node ? current->serial : LastSelectedSerial;
    // The playing item is reselected only when it plays from this folder. Otherwise the item at
    // LastSelectedSerial is used, if the list has one.
    if (ListItemPtr item = m_listView->FindItem(serial)) SelectListItem(*m_listView, item);
    if (ListItemPtr selected = m_listView->GetFirstSelectedItem()) {
        m_listView->Redraw();
        m_listView->EnsureVisible(selected);
    } else {
        // With nothing selected, the vertical scroll returns to the top. The scroll bars are
        // updated only when the list's window exists.
        m_listView->m_vAxis.position = 0;
        if (m_listView->IsWindow()) m_listView->UpdateScrollBars();
        m_listView->Invalidate();
    }
}

void CEditor::OnQueryItemCount(const TreeNodePtr& node, CItemCountType type, int& count, bool& hasCount)
{
    // hasCount starts false, so the tree sees no count unless the resolver sets it. ITEM_COUNT_ALL
    // asks the resolver for all items.
    hasCount = false;
    count = m_application.GetFolderItemResolver().CountNodeItems(node, type == ITEM_COUNT_ALL, hasCount);
}

void CEditor::OnTreeDragOver(const TreeNodePtr& dragged, POINT point)
{
    const CFolderDrop drop = FindFolderDrop(dragged, point);
    if (drop.target)
        ShowCursor(MAKEINTRESOURCEW(CURSOR_MOVE), true);
    else if (drop.onBar)
        ShowCursor(MAKEINTRESOURCEW(CURSOR_BAR), true);
    else
        ShowCursor(IDC_NO, false);
    // The tree repaints only when the highlighted target changes, since drag-over events repeat.
    if (m_treeView->GetDropHighlight() != drop.target) m_treeView->SetDropHighlight(drop.target);
}

void CEditor::EndTreeDrag()
{
    ShowCursor(IDC_ARROW, false);
    m_treeView->SetDropHighlight(nullptr);
}

void CEditor::OnColumnClick(const ListColumnPtr& column)
{
    // The waveform column is never a sort key. For example, clicking Name three times gives order
    // 0, then order 1, then no sort column; a fourth click starts again at 0.
    if (!column || column->type == COLUMN_WAVES) return;
    CListColumns& columns = *m_listHeaderView->GetColumns();
    if (columns.sortColumn == column->type) {
        if (columns.sortOrder == 0)
            columns.sortOrder = 1;
        else
            columns.sortColumn = COLUMN_NONE;
    } else {
        columns.sortColumn = column->type;
        columns.sortOrder = 0;
    }
    m_listView->Sort();
}

void CEditor::OnListSelChanged(CListView::CSelectMethod method)
{
    // The folder and first item are remembered before the playback decision. That decision may
    // stop playback, update the playback view, or play the first selected sound.
    m_lastSelectedFolder = m_treeView->GetSelectedNode();
    m_lastSelectedItem = m_listView->GetFirstSelectedItem();
    const ListItemVector selected = m_listView->GetSelectedItems();
    const PlayItemPtr current = m_application.GetCurrentItem();
    switch (DecideSelectionPlayback(current, m_application.IsPaused(), method == CListView::SELECT_BY_KEYBOARD,
                                    selected)) {
    case CSelectionPlayAction::UPDATE_VIEW: m_application.UpdatePlaybackView(); break;
    case CSelectionPlayAction::STOP: m_application.Stop(); break;
    case CSelectionPlayAction::PLAY_SELECTED:
        m_application.PlayItem(m_treeView->GetSelectedNode(), selected.front(), 0);
        break;
    case CSelectionPlayAction::NOTHING: break;
    }
}

void CEditor::OnListBeginDrag(IDataObject** data)
{
    *data = nullptr;
    try {
        const ListItemVector items = m_listView->GetSelectedItems();
        // An empty selection leaves *data null, so no drag starts.
        if (items.empty()) return;
        // Compared by the lower-case key; the names keep the real case.
        const CString folderKey = zel::ExtractFilePath(items.front()->GetPathKey());
        // The set drops duplicate names and keeps them sorted.
        std::set<CString> names;
        CString folder;
        for (const ListItemPtr& item : items) {
            // Only sounds in the first selected sound's folder go into the data object. For
            // example, with sounds selected in A and in B and the first in A, only A's sounds are
            // dragged.
            if (zel::ExtractFilePath(item->GetPathKey()) != folderKey) continue;
            names.insert(zel::ExtractFileName(item->GetPath()));
            if (folder.IsEmpty()) folder = zel::ExtractFilePath(item->GetPath());
        }
        // Under the trash root, the paths name the trash can's folder instead, with a trailing
        // delimiter added.
        if (m_treeView->GetSelectedNode() == m_application.GetTrashCanRoot())
            folder = zel::AddPathDelimiter(m_application.GetTrashCan()->GetFolder());
        *data = CreateFileDataObject(folder, names);
    } catch (const std::bad_alloc&) {
        *data = nullptr;
    }
}

void CEditor::OnWaveColumnToggle()
{
    // Both waveform caches are cleared before the column changes.
    m_application.GetWaveformFactory()->Clear();
    m_application.GetWaveformList()->Clear();
    CColumnSets sets = m_columnSets;
    CColumnSet set = sets.Get(m_shownKindCode);
    // If the shown set has no waveform column, visible stays false, and the other three sets get
    // their waveform column hidden.
    bool visible = false;
    for (CColumnEntry& entry : set) {
        if (entry.type != COLUMN_WAVES) continue;
        entry.visible = !entry.visible;
        visible = entry.visible;
        break;
    }
    sets.Set(m_shownKindCode, set);
    // The shown kind was already flipped above. Each other set copies its new visibility, so all
    // four sets agree before SetColumnSets applies them.
    for (const CString& kind : KIND_CODES) {
        if (kind == m_shownKindCode) continue;
        CColumnSet other = sets.Get(kind);
        for (CColumnEntry& entry : other) {
            if (entry.type != COLUMN_WAVES) continue;
            entry.visible = visible;
            break;
        }
        sets.Set(kind, other);
    }
    SetColumnSets(sets);
}

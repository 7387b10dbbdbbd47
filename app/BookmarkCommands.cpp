// Bookmark folders: creating, renaming, moving and deleting them, and adding,
// removing and moving their member sounds. Each change goes to the tree in
// memory and to its two stored forms (the "Bookmark" document, T_BOOKMARK
// rows) together; a failure puts the memory back.
#include "Application.h"

#include "BookmarkBarItems.h"
#include "BookmarkFolderPropDialog.h"
#include "BookmarkTable.h"
#include "BookmarkTreeDocument.h"
#include "CommandTransaction.h"
#include "DataBase.h"
#include "DateTime.h"
#include "Editor.h"
#include "ListView.h"
#include "NodeCollectors.h"
#include "Text.h"
#include "TextInputDialog.h"
#include "TextTable.h"
#include "TreeView.h"

#include <shlwapi.h>

namespace {

void SortParent(const TreeNodePtr& node)
{
    // A node without a parent is left unsorted.
    if (const TreeNodePtr parent = node->GetParent()) parent->SortChildren();
}

// The given items that may join members: stored in the database, not in the
// trash (a relative path), not a member yet, each once.
ListItemVector NewMembers(const ListItemVector& members, const ListItemVector& items)
{
    // Seeded with the current members' ids, so both existing members and repeats within items are
    // skipped. For example, items with ids 5, 5, 7 against members {7} add only the first 5.
    std::set<int64_t> ids;
    for (const ListItemPtr& member : members) ids.insert(member->databaseId);
    ListItemVector added;
    for (const ListItemPtr& item : items) {
        if (item->databaseId == 0 || ::PathIsRelativeW(item->GetPath())) continue;
        if (ids.insert(item->databaseId).second) added.push_back(item);
    }
    return added;
}

void InsertRows(CDataBase& database, int folderId, const ListItemVector& items, zel::CError& errors)
{
    // One prepared statement serves every row. The first failure throws the collected errors
    // before the caller can commit.
    SQLiteStmtPtr insert = CDataBase::PrepareBookmarkInsert(database, errors);
    if (!insert) throw errors;
    for (const ListItemPtr& item : items)
        if (!InsertBookmarkRow(*insert, folderId, item->databaseId, database, errors)) throw errors;
}

} // namespace

void CApplication::SaveBookmarks()
{
    zel::CError errors;
    // Throws the collected errors, so callers can restore memory in their catch and rethrow.
    if (!SaveBookmarkTree(errors, *GetDataBase(), GetBookmarkRoot(), 1)) throw errors;
}

void CApplication::ShowMembersIfSelected(const std::shared_ptr<CBookmarkNode>& folder)
{
    // Refreshes the list only while this folder is the selected node.
    if (GetSelectedNode() == folder) m_editor->GetListView()->SetItems(folder->members);
}

void CApplication::InvalidateBookmarkViews()
{
    InvalidateTree();
    m_editor->GetBookmarkBar()->Invalidate();
}

// setUp fills in fields such as name or bar index before the time stamp is set and the folder
// joins and re-sorts its parent. If storing fails, the folder is taken out of the tree again and
// the error is rethrown.
std::shared_ptr<CBookmarkNode> CApplication::AddBookmarkFolder(const std::shared_ptr<CBookmarkNode>& parent,
                                                               const std::function<void(CBookmarkNode&)>& setUp)
{
    const std::shared_ptr<CDataBase> database = GetDataBase();
    zel::CError errors;
    std::shared_ptr<CBookmarkNode> folder;
    if (!CreateBookmarkNode(folder, GetBookmarkRoot(), errors)) throw errors;
    setUp(*folder);
    folder->time = zel::NowText();
    parent->AddChild(folder);
    parent->SortChildren();
    try {
        // Rows left over under a reused id must not become the new folder's members.
        CCommandTransaction transaction(*database, errors);
        if (!SaveNewBookmarkFolder(errors, *database, GetBookmarkRoot(), folder)) throw errors;
        transaction.Commit();
    } catch (...) {
        folder->RemoveFromParent();
        throw;
    }
    return folder;
}

std::shared_ptr<CBookmarkNode> CApplication::NewBookmarkFolder(const std::shared_ptr<CBookmarkNode>& parent)
{
    std::shared_ptr<CBookmarkNode> folder;
    // No setup, so the folder keeps whatever CreateBookmarkNode gave it.
    RunContentCommand([&] { folder = AddBookmarkFolder(parent, [](CBookmarkNode&) {}); });
    InvalidateTree();
    return folder;
}

std::shared_ptr<CBookmarkNode> CApplication::NewBookmarkBarFolder()
{
    std::shared_ptr<CBookmarkNode> folder;
    RunContentCommand([&] {
        CTextInputDialog dialog(CString(), texts[99][39], texts[1][0]);
        // Cancelling throws CAbort before any node is created.
        if (dialog.DoModal(GetMainWindow()) != IDOK) throw zel::CAbort();
        folder = AddBookmarkFolder(GetBookmarkRoot(), [&](CBookmarkNode& added) {
            added.SetName(dialog.GetText());
            // A positive bar index puts the new folder on the bookmark bar.
            added.barItemIndex = NextBarItemIndex(GetBookmarkRoot());
        });
    });
    // Both the tree and the bar are repainted, since a bar folder appears in both.
    InvalidateBookmarkViews();
    return folder;
}

void CApplication::DeleteBookmarkFolder(const std::shared_ptr<CBookmarkNode>& folder)
{
    // The root is never deleted.
    if (!folder || folder == GetBookmarkRoot()) return;
    const TreeNodePtr parent = folder->GetParent();
    const TreeNodePtr selected = GetSelectedNode();
    // Checked before the removal, while the subtree is still attached.
    const bool selectedGoes = selected && selected->IsInSubtreeOf(folder);
    bool deleted = false;
    RunContentCommand([&] {
        if (GetPrompt().ShowBox(GetMainWindow(), zel::FormatString(texts[99][15], folder->GetName()), texts[99][2],
                                MB_YESNO | MB_ICONQUESTION) != IDYES)
            throw zel::CAbort();
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        // Collected before the removal, so the rows of the folder and of every folder beneath it
        // are deleted.
        const auto folders = CollectBookmarkNodes(folder);
        // Taken out of memory first, so SaveBookmarkTree writes the tree without it.
        folder->RemoveFromParent();
        for (const auto& each : folders)
            if (!database->DeleteFolderBookmarks(each->id, errors)) throw errors;
        if (!SaveBookmarkTree(errors, *database, GetBookmarkRoot(), 0)) throw errors;
        transaction.Commit();
        deleted = true;
    });
    // After a No answer or a failure, the folder goes back under its old parent only if it was
    // already detached.
    if (deleted) {
        // The selection moves to the root, so the view does not keep a deleted folder.
        if (selectedGoes) SelectNode(GetBookmarkRoot());
    } else if (!folder->GetParent() && parent) {
        parent->AddChild(folder);
        parent->SortChildren();
    }
    InvalidateBookmarkViews();
}

void CApplication::RenameBookmarkFolder(const CString& name, const std::shared_ptr<CBookmarkNode>& folder)
{
    // Keeps the bar state unchanged: showOnBar is true exactly when the folder already has a
    // positive bar index.
    UpdateBookmarkFolder(name, folder->barItemIndex > 0, folder);
}

void CApplication::UpdateBookmarkFolder(const CString& name, bool showOnBar,
                                        const std::shared_ptr<CBookmarkNode>& folder)
{
    const CString oldName = folder->GetName();
    const int oldIndex = folder->barItemIndex;
    bool changed = false;
    RunContentCommand([&] {
        // An empty name is ignored rather than stored.
        if (!name.IsEmpty() && name != oldName) {
            folder->SetName(name);
            SortParent(folder);
            changed = true;
        }
        if (showOnBar != (oldIndex > 0)) {
            // Only a folder whose root is the bookmark root node gets a bar index; any other
            // folder gets 0.
            const bool inTree = std::dynamic_pointer_cast<CBookmarkRootNode>(folder->GetRoot()) != nullptr;
            // For example, an old index of 3 with showOnBar false becomes 0, and an old index of 0
            // with showOnBar true takes the next bar index.
            folder->barItemIndex = showOnBar && inTree ? NextBarItemIndex(folder->GetRoot()) : 0;
            changed = true;
        }
        // When nothing changed, there is no new time stamp and no save.
        if (!changed) return;
        folder->time = zel::NowText();
        try {
            SaveBookmarks();
        } catch (...) {
            folder->SetName(oldName);
            SortParent(folder);
            folder->barItemIndex = oldIndex;
            throw;
        }
    });
    InvalidateBookmarkViews();
}

void CApplication::MoveBookmarkFolder(const std::shared_ptr<CBookmarkNode>& folder,
                                      const std::shared_ptr<CBookmarkNode>& target)
{
    // Skips a move into the folder itself or any of its descendants, and a move onto its current
    // parent.
    if (!folder || !target || target->IsInSubtreeOf(folder) || folder->GetParent() == target) return;
    const TreeNodePtr oldParent = folder->GetParent();
    RunContentCommand([&] {
        folder->RemoveFromParent();
        target->AddChild(folder);
        target->SortChildren();
        try {
            SaveBookmarks();
        } catch (...) {
            // Moves the folder back only when it is not already under its old parent.
            if (oldParent && folder->GetParent() != oldParent) {
                folder->RemoveFromParent();
                oldParent->AddChild(folder);
                oldParent->SortChildren();
            }
            throw;
        }
    });
    InvalidateTree();
}

void CApplication::ShowBookmarkFolderProperties(const std::shared_ptr<CBookmarkNode>& folder)
{
    CBookmarkFolderPropDialog dialog(folder);
    if (dialog.DoModal(GetMainWindow()) != IDOK) return;
    UpdateBookmarkFolder(dialog.GetName(), dialog.IsShownOnBar(), folder);
}

void CApplication::AddItemsToBookmarkFolder(const ListItemVector& items, const std::shared_ptr<CBookmarkNode>& folder)
{
    // A snapshot that is put back after the command if it was declined or failed.
    const ListItemVector before = folder->members;
    bool added = false;
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        const ListItemVector newItems = NewMembers(folder->members, items);
        folder->members.insert(folder->members.end(), newItems.begin(), newItems.end());
        folder->time = zel::NowText();
        if (!SaveBookmarkTree(errors, *database, GetBookmarkRoot(), 0)) throw errors;
        // Rows are inserted only for genuinely new members, so existing members get no second row.
        InsertRows(*database, folder->id, newItems, errors);
        transaction.Commit();
        added = true;
    });
    // added stays false on an abort or any throw, because the line setting it is skipped.
    if (!added) {
        folder->members = before;
        return;
    }
    ShowMembersIfSelected(folder);
}

void CApplication::RemoveItemsFromBookmarkFolder(const ListItemVector& items,
                                                 const std::shared_ptr<CBookmarkNode>& folder)
{
    const ListItemVector before = folder->members;
    bool removed = false;
    RunContentCommand([&] {
        if (GetPrompt().ShowBox(GetMainWindow(), texts[99][16], texts[99][2], MB_YESNO | MB_ICONQUESTION) != IDYES)
            throw zel::CAbort();
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        std::set<int64_t> ids;
        // Members are matched by database id, not by pointer.
        for (const ListItemPtr& item : items) ids.insert(item->databaseId);
        ListItemVector kept;
        for (const ListItemPtr& member : folder->members)
            if (!ids.count(member->databaseId)) kept.push_back(member);
        folder->members = kept;
        folder->time = zel::NowText();
        if (!SaveBookmarkTree(errors, *database, GetBookmarkRoot(), 0)) throw errors;
        // Deletes rows for every given id, including ids that were not members.
        if (!CDataBase::DeleteBookmarkContents(*database, std::vector<int64_t>(ids.begin(), ids.end()), folder->id,
                                               errors))
            throw errors;
        transaction.Commit();
        removed = true;
    });
    if (!removed) {
        folder->members = before;
        return;
    }
    ShowMembersIfSelected(folder);
}

void CApplication::MoveItemsToBookmarkFolder(const ListItemVector& items, const std::shared_ptr<CBookmarkNode>& source,
                                             const std::shared_ptr<CBookmarkNode>& target)
{
    // Moving a folder's items to the same folder does nothing.
    if (source == target) return;
    const ListItemVector sourceBefore = source->members, targetBefore = target->members;
    bool moved = false;
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        // One time stamp is shared by both folders.
        const CString now = zel::NowText();
        std::set<int64_t> ids;
        for (const ListItemPtr& item : items) ids.insert(item->databaseId);
        ListItemVector kept;
        for (const ListItemPtr& member : source->members)
            if (!ids.count(member->databaseId)) kept.push_back(member);
        source->members = kept;
        source->time = now;
        // For example, moving ids 4 and 9 to a target that already holds 9 removes both from the
        // source but adds only 4 to the target.
        const ListItemVector newItems = NewMembers(target->members, items);
        target->members.insert(target->members.end(), newItems.begin(), newItems.end());
        target->time = now;
        if (!SaveBookmarkTree(errors, *database, GetBookmarkRoot(), 0)) throw errors;
        InsertRows(*database, target->id, newItems, errors);
        if (!CDataBase::DeleteBookmarkContents(*database, std::vector<int64_t>(ids.begin(), ids.end()), source->id,
                                               errors))
            throw errors;
        transaction.Commit();
        moved = true;
    });
    if (!moved) {
        source->members = sourceBefore;
        target->members = targetBefore;
        return;
    }
    // Refreshes the source if it is selected, otherwise the target. When neither is selected,
    // nothing is redrawn.
    if (GetSelectedNode() == source)
        ShowMembersIfSelected(source);
    else
        ShowMembersIfSelected(target);
}

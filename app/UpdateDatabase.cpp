// Bringing the library in line with the disk for registered folders.
#include "Application.h"

#include "CatalogueMerge.h"
#include "CatalogueRecord.h"
#include "ContentPaths.h"
#include "ContentSnapshot.h"
#include "ContentTable.h"
#include "ContentTreeDocument.h"
#include "BookmarkTable.h"
#include "DateTime.h"
#include "Editor.h"
#include "FolderListing.h"
#include "MessagePanel.h"
#include "NodeCollectors.h"
#include "Path.h"
#include "StatusProgressDialog.h"
#include "Text.h"
#include "TextTable.h"
#include "TrashCan.h"
#include "TrashExclusion.h"
#include "WaveformList.h"
#include "CommandTransaction.h"

#include <shlwapi.h>

namespace {

// Why a registered folder's entries cannot be listed (gone, unplugged,
// refused); NO_ERROR when they can, none included. Such a folder is left as
// it is instead of being taken for an empty one.
DWORD ListingError(const CString& folder)
{
    // A listing error wins; otherwise the path must still be a directory, else
    // ERROR_PATH_NOT_FOUND is reported.
    const CFolderListing listing(folder);
    if (listing.Error() != NO_ERROR) return listing.Error();
    return ::PathIsDirectoryW(folder) ? NO_ERROR : ERROR_PATH_NOT_FOUND;
}

// A sub-folder the scan could not read keeps its previous node, with
// everything below it, in the new tree of its registered folder.
void KeepUnreadableNodes(const ContentNodePtr& scanned, const ContentNodePtr& previous,
                         const UnreadableFolders& unreadable)
{
    // Only unreadable folders inside this registered folder count. Each is copied from the
    // previous tree under its parent in the scanned tree, and skipped when either node is missing.
    const CString top = zel::MakeFolderKey(scanned->GetPath());
    for (const CUnreadableFolder& folder : unreadable) {
        if (!zel::StartsWith(zel::MakeFolderKey(folder.path), top)) continue;
        const ContentNodePtr old = FindContentNode(folder.path, previous);
        const ContentNodePtr parent = FindContentNode(zel::ExtractFilePath(folder.path), scanned);
        if (old && parent) parent->AddChild(old->Clone());
    }
}

// A list of items of the library after an update: a sound still there is
// now another item with the same id, a removed one leaves the list.
void Repoint(ListItemVector& items, const std::map<int64_t, ListItemPtr>& current, const std::set<int64_t>& removed)
{
    // Keeps order; an item whose id is in neither map stays as it was.
    ListItemVector result;
    for (const ListItemPtr& item : items) {
        if (removed.count(item->databaseId)) continue;
        const auto found = current.find(item->databaseId);
        result.push_back(found != current.end() ? found->second : item);
    }
    items.swap(result);
}

} // namespace

void CApplication::OnUpdateDatabase()
{
    // Only Yes goes on; then every top node under the content root is updated.
    if (GetPrompt().ShowBox(GetMainWindow(), texts[99][50], texts[99][2], MB_ICONQUESTION | MB_YESNO) != IDYES) return;
    UpdateDatabase(CollectContentTopNodes(GetContentRoot()));
}

int CApplication::UpdateContents(const std::vector<std::shared_ptr<CContentTopNode>>& nodes,
                                 std::vector<std::shared_ptr<CContentTopNode>>& newNodes, SoundRecordMap& records,
                                 ListItemMap& items, UnreadableFolders& unreadable, IThreadProgress* progress)
{
    try {
        const ExtensionSet extensions = GetExtensions();
        const std::shared_ptr<CDataBase> database = GetDataBase();
        // Each node adds exactly one entry to newNodes: a scanned tree, or null for an unreadable
        // folder. The two vectors therefore line up by index.
        for (const auto& node : nodes) {
            // An empty entry: the folder could not be read and stays as it is.
            const DWORD error = ListingError(node->GetPath());
            if (error != NO_ERROR) {
                unreadable.push_back({node->GetPath(), error});
                newNodes.push_back(nullptr);
                continue;
            }
            auto scanned = ScanSoundFolder(node->GetPath(), extensions, *this, database, &records, &items,
                                           &unreadable, progress);
            // A null scan counts as a cancel.
            if (!scanned) throw zel::CAbort();
            newNodes.push_back(scanned);
        }
    } catch (const zel::CAbort&) {
        progress->SetFailed(true);
    } catch (const std::exception& e) {
        progress->SetFailed(true);
        progress->AddMessage(CString(e.what()));
    } catch (...) {
        progress->SetFailed(true);
        progress->AddMessage(L"An unexpected exception occurred.");
    }
    return 0;
}

// The whole change runs in one database transaction, and m_folderItems is replaced only after
// Commit. The snapshot, taken once the scan succeeded, restores the lists when the command ends
// without completing.
void CApplication::UpdateDatabase(const std::vector<std::shared_ptr<CContentTopNode>>& nodes)
{
    const auto root = GetContentRoot();
    std::unique_ptr<CContentSnapshot> snapshot;
    std::vector<std::shared_ptr<CContentTopNode>> newNodes;
    UnreadableFolders unreadable;
    std::set<int64_t> removed;
    // Set only after Commit; it decides which follow-up runs below.
    bool completed = false;
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        const CString stamp = zel::NowText();

        ListItemMap scannedItems;
        SoundRecordMap scannedRecords;
        CStatusProgressDialog<int> dialog(texts[6][0]);
        dialog.m_job = [&] {
            return UpdateContents(nodes, newNodes, scannedRecords, scannedItems, unreadable, &dialog);
        };
        dialog.DoModal(GetMainWindow());
        // A cancelled scan throws CAbort and any other failure throws the scan's messages; nothing
        // has been changed yet.
        if (dialog.IsFailed()) {
            if (dialog.IsCancelRequested()) throw zel::CAbort();
            throw dialog.GetMessages();
        }
        CMessagePanel panel(texts[6][1]);
        panel.Show(GetMainWindow());
        snapshot.reset(new CContentSnapshot(root, m_folderItems, GetBookmarkRoot()));

        std::vector<CString> prefixes;
        // Prefixes are the rescanned folders' lower-case paths with a delimiter, so "D:\Sounds"
        // gives "d:\sounds\".
        for (size_t i = 0; i < nodes.size() && i < newNodes.size(); ++i) {
            if (!newNodes[i]) continue;
            // LeaveOutTrash and KeepUnreadableNodes run only for folders that scanned.
            LeaveOutTrash(newNodes[i], scannedItems, GetTrashCan()->GetFolder());
            KeepUnreadableNodes(newNodes[i], nodes[i], unreadable);
            prefixes.push_back(zel::AddPathDelimiter(zel::LowerCase(nodes[i]->GetPath())));
        }
        // Nothing is deleted for a folder that could not be read.
        std::vector<CString> unread;
        for (const CUnreadableFolder& folder : unreadable) unread.push_back(zel::MakeFolderKey(folder.path));

        SoundRecordMap stored;
        MergeScannedCatalogue(scannedRecords, stored, *database);
        SQLiteStmtPtr insert = CDataBase::PrepareContentInsert(*database, errors);
        // Both statements are prepared once and reused for every item; a failed prepare aborts
        // with errors.
        if (!insert) throw errors;
        SQLiteStmtPtr update = CDataBase::PrepareContentUpdate(*database, errors);
        if (!update) throw errors;
        const FolderItemMap& current = m_folderItems;
        // Every current item, keyed by its path key, so scanned files can be matched with their
        // rows.
        ListItemMap library;
        for (const auto& entry : current)
            for (const ListItemPtr& item : entry.second) library[item->GetPathKey()] = item;

        ListItemVector kept;
        for (const auto& entry : scannedItems) {
            const ListItemPtr& item = entry.second;
            const auto record = stored.find(item->GetSoundId());
            if (record != stored.end()) ApplySoundRecord(record->second, *item);
            const auto known = library.find(entry.first);
            if (known != library.end()) {
                // The file's properties are read anew; the user's values and the row stay.
                item->databaseId = known->second->databaseId;
                item->CopyUserFields(*known->second);
                item->SetLastUpdate(known->second->GetLastUpdate());
                if (!UpdateContentItem(errors, *database, item, *update)) throw errors;
            } else {
                int64_t id = 0;
                if (!InsertContentItem(&id, errors, *database, item, *insert)) throw errors;
                item->databaseId = id;
            }
            kept.push_back(item);
        }
        // A key under an unreadable folder is never updated, so its old item stays. With unread
        // "d:\sounds\sub\", the key "d:\sounds\sub\a.wav" is kept even though "d:\sounds\" is a
        // prefix.
        auto updated = [&](const CString& key) {
            for (const CString& folder : unread)
                if (zel::StartsWith(key, folder)) return false;
            for (const CString& prefix : prefixes)
                if (zel::StartsWith(key, prefix)) return true;
            return false;
        };
        // Old items outside the rescanned folders are kept; those also scanned are already in kept
        // as their new items.
        for (const auto& entry : library)
            if (!updated(entry.first) && !scannedItems.count(entry.first)) kept.push_back(entry.second);
        FolderItemMap newMap = MakeFolderItemMap(kept);

        std::set<int64_t> before, after;
        CollectItemIds(current, before);
        CollectItemIds(newMap, after);
        // Removed ids are those in the old map but not the new one: files gone from rescanned
        // folders.
        for (int64_t id : before)
            if (!after.count(id)) removed.insert(id);
        if (!CDataBase::DeleteContents(removed, errors, *database)) throw errors;
        // The bookmark rows of the removed sounds go in this transaction too.
        std::set<std::shared_ptr<CBookmarkNode>> changed;
        if (!removed.empty() && !RemoveBookmarkContents(changed, removed, GetBookmarkRoot(), *database, errors))
            throw errors;

        // Each scanned tree, stamped with this run's time, takes its old top node's place; null
        // entries leave the old node.
        for (size_t i = 0; i < newNodes.size(); ++i) {
            if (!newNodes[i]) continue;
            newNodes[i]->SetTime(stamp);
            root->AddChild(newNodes[i]);
            nodes[i]->RemoveFromParent();
        }
        root->SortChildren();
        // The tree is saved before Commit; completed is set and the lists replaced only after
        // Commit succeeds.
        if (!SaveContentTree(errors, *database, root, 0)) throw errors;
        transaction.Commit();
        completed = true;
        m_folderItems = newMap;
    });

    if (completed) {
        SelectNode(root);
        // Bookmarks and search results hold the items of before; the sounds
        // that are still there are now other items with the same ids.
        std::map<int64_t, ListItemPtr> byId;
        for (const auto& entry : m_folderItems)
            for (const ListItemPtr& item : entry.second) byId[item->databaseId] = item;
        for (const auto& folder : CollectBookmarkNodes(GetBookmarkRoot())) Repoint(folder->members, byId, removed);
        Repoint(m_searchResults, byId, removed);
        // Waveforms of every rescanned folder are dropped.
        for (size_t i = 0; i < newNodes.size(); ++i)
            if (newNodes[i]) GetWaveformList()->RemoveFolder(nodes[i]->GetPath());
        // Unreadable folders are reported only after a completed update.
        if (!unreadable.empty())
            GetPrompt().ShowBox(GetMainWindow(),
                                L"These folders could not be read and were left as they were:\n\n" +
                                    DescribeUnreadableFolders(unreadable),
                                CString(), MB_ICONWARNING | MB_OK);
    } else if (snapshot) {
        // Without completion, a taken snapshot restores the folder items; a failure before the
        // snapshot left nothing to restore.
        snapshot->Restore(m_folderItems);
    }
    // Focus returns to the tree either way.
    FocusTree();
}

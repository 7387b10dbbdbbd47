// Moving a content sub-folder, or chosen sound files, into the trash folder,
// then pointing their sounds at their places there.
#include "Application.h"

#include "BookmarkTable.h"
#include "CommandTransaction.h"
#include "ContentPaths.h"
#include "ContentSnapshot.h"
#include "ContentTable.h"
#include "ContentTreeDocument.h"
#include "DiskJournal.h"
#include "Editor.h"
#include "Files.h"
#include "MessagePanel.h"
#include "NodeCollectors.h"
#include "Path.h"
#include "Text.h"
#include "TextTable.h"
#include "TopView.h"
#include "TrashCan.h"
#include "TrashCanDocument.h"
#include "TrashFolder.h"
#include "VanishedFolders.h"
#include "WaveformList.h"

#include <shlwapi.h>

#include <map>

namespace {

// A path inside the trash folder as the trash can's sounds keep it.
CString RelativeToTrash(const CString& trashFolder, const CString& path)
{
    // Strips trashFolder and one delimiter from the front: with trashFolder "C:\T", "C:\T\a\b.wav"
    // becomes "a\b.wav". The prefix is not checked, so path must lie inside trashFolder.
    return path.Mid(zel::AddPathDelimiter(trashFolder).GetLength());
}

// The files and folders directly inside folder.
std::vector<CString> FolderEntries(const CString& folder)
{
    std::vector<CString> entries;
    WIN32_FIND_DATAW found;
    // Gives full paths of the folder's direct entries; the "*" search also returns "." and "..",
    // which are dropped below.
    const HANDLE search = ::FindFirstFileW(zel::Combine(folder, L"*"), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        const CString name = found.cFileName;
        if (name != L"." && name != L"..") entries.push_back(zel::Combine(folder, name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return entries;
}

// Takes the deleted folder's nodes out of every registration once its folder
// has gone; a registration that was the folder itself, or lay inside it,
// keeps its node but loses its children.
void PruneDeletedFolder(const TreeNodePtr& root, const CString& key)
{
    // Iterates over a copy of the children, because the nodes below change while they are walked.
    for (const TreeNodePtr& child : TreeNodeVector(root->GetChildren())) {
        const auto top = std::dynamic_pointer_cast<CContentTopNode>(child);
        if (!top) continue;
        // The registration is the deleted folder or lies inside it, and its folder is gone from
        // disk: it stays registered but shows nothing.
        if (zel::StartsWith(zel::AddPathDelimiter(top->GetPathKey()), key) && !::PathIsDirectoryW(top->GetPath())) {
            // Removes the last child until none is left; each removal shortens the list that the
            // next round reads.
            while (top->GetChildCount() > 0) {
                // Held here: the parent's list is the child's last owner.
                const TreeNodePtr last = top->GetChildren().back();
                last->RemoveFromParent();
            }
            continue;
        }
        // Any other registration may hold the deleted folder further down, so each of its subtrees
        // goes to RemoveVanishedFolders with the same key.
        for (const TreeNodePtr& grandChild : TreeNodeVector(top->GetChildren())) RemoveVanishedFolders(grandChild, key);
    }
}

[[noreturn]] void ThrowLines(std::initializer_list<CString> lines)
{
    zel::CError errors;
    for (const CString& line : lines) errors.AddTail(line);
    throw errors;
}

} // namespace

// Handles three cases: an empty folder is just removed, a missing one only loses its library rows,
// and a full one has its contents moved into a new trash subfolder. The database work runs after
// the journaled disk change and commits only at its end.
void CApplication::DeleteFolderToTrash(const std::shared_ptr<CContentNode>& node)
{
    const auto root = GetContentRoot();
    const TreeNodePtr selected = GetSelectedNode();
    // Captured before the command, so that a selected node pruned out of the contents tree can be
    // replaced by the root at the end.
    const bool selectedInContents = selected && selected->IsInSubtreeOf(root);
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        SQLiteStmtPtr update = CDataBase::PrepareContentUpdate(*database, errors);
        if (!update) throw errors;
        // Registered folders leave the library through their remove command only.
        if (!node || std::dynamic_pointer_cast<CContentTopNode>(node)) throw zel::CAbort();
        const CString path = zel::RemovePathDelimiter(node->GetPath());
        const CString key = zel::MakeFolderKey(path);
        const CString name = zel::ExtractFileName(path);
        if (name.IsEmpty()) throw zel::CAbort();
        const bool present = ::PathIsDirectoryW(path) != FALSE;
        // A folder gone from the disk takes its sounds' rows along: the user is told so first.
        const CString question = present ? zel::FormatString(texts[99][14], name)
                                         : texts[99][45] + L"\n\n" + path + L"\n\n" + zel::FormatString(texts[99][15], name);
        // No is the default button; any answer but Yes aborts before the disk is touched.
        if (GetPrompt().ShowBox(GetMainWindow(), question, texts[99][2], MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
            IDYES)
            throw zel::CAbort();

        CTrashCan& trashCan = *GetTrashCan();
        const CString trashFolder = zel::RemovePathDelimiter(trashCan.GetFolder());
        // The contents, the folder items and the trash can are copied before the disk changes, so
        // putBack can restore them in memory.
        const CContentSnapshot snapshot(root, m_folderItems, GetBookmarkRoot());
        const CTrashCan trashBefore = trashCan;
        // Empty when the folder was removed or missing: its sounds then leave the library.
        CString destination;
        bool removedEmpty = false;
        CDiskJournal journal;
        // An empty folder is removed directly and never journaled; putBack recreates it, and
        // destination stays empty, so the rows of any sounds under it leave the library.
        if (present && zel::IsFolderEmpty(path)) {
            if (!::RemoveDirectoryW(path)) throw zel::CException(zel::SysErrorMessage(::GetLastError()));
            removedEmpty = true;
        } else if (present) {
            MakeTrashFolder(trashFolder);
            const CString target = zel::Combine(trashFolder, FreeTrashName(trashCan, name, true));
            if (!::CreateDirectoryW(target, nullptr))
                ThrowLines({texts[99][24], texts[99][49], zel::SysErrorMessage(::GetLastError())});
            const std::vector<CString> entries = FolderEntries(path);
            // The folder's entries, not the folder itself, are moved into target; the source
            // folder is removed afterwards only if the move emptied it.
            GetFileOperations().MoveFiles(GetMainWindow(), entries, target);
            // Nothing moved: the mover failed and said so, or was cancelled.
            if (zel::IsFolderEmpty(target)) {
                ::RemoveDirectoryW(target);
                throw zel::CAbort();
            }
            destination = target;
            // If everything moved and the source was removed, one folder move is journaled, and
            // Undo brings target back as path. Otherwise the made folder is journaled first and
            // then each moved entry. Undo runs newest first, so it moves the entries back before
            // it tries to remove the then empty folder.
            if (zel::IsFolderEmpty(path) && ::RemoveDirectoryW(path)) {
                journal.Moved(path, destination);
            } else {
                journal.CreatedFolder(destination);
                for (const CString& entry : entries) {
                    const CString moved = zel::Combine(destination, zel::ExtractFileName(entry));
                    if (::GetFileAttributesW(moved) != INVALID_FILE_ATTRIBUTES) journal.Moved(entry, moved);
                }
            }
        }

        CMessagePanel panel(texts[6][1]);
        panel.Show(GetMainWindow());
        // Undoes only what the journal does not: the in-memory state and the removal of an empty
        // folder.
        const auto putBack = [&] {
            snapshot.Restore(m_folderItems);
            trashCan = trashBefore;
            if (removedEmpty) ::CreateDirectoryW(path, nullptr);
        };
        RunAfterDiskChange(journal, putBack, [&] {
            ListItemVector all, kept, trashed;
            std::set<int64_t> gone;
            CollectAllItems(m_folderItems, all);
            for (const ListItemPtr& item : all) {
                // Sounds outside the deleted folder's key stay in the library unchanged.
                if (!zel::StartsWith(item->GetPathKey(), key)) {
                    kept.push_back(item);
                    continue;
                }
                // Without a destination (an empty or missing folder), each sound under the key is
                // marked so that its row is deleted.
                if (destination.IsEmpty()) {
                    gone.insert(item->databaseId);
                    continue;
                }
                const CString moved = RebasePath(item->GetPath(), key, destination);
                // A file the mover left behind stays in the library.
                if (!zel::FileExists(moved)) {
                    kept.push_back(item);
                    continue;
                }
                // The stored path becomes relative to the trash folder; DeleteFilesToTrash passes
                // over relative paths as sounds already trashed.
                item->SetPath(RelativeToTrash(trashFolder, moved));
                if (!UpdateContentItem(errors, *database, item, *update)) throw errors;
                trashed.push_back(item);
                // A trashed sound keeps its row but still counts as gone, so its bookmarks are
                // removed below; rows are deleted only when there is no destination.
                gone.insert(item->databaseId);
            }
            if (destination.IsEmpty() && !CDataBase::DeleteContents(gone, errors, *database)) throw errors;
            m_folderItems = MakeFolderItemMap(kept);
            if (!destination.IsEmpty()) {
                // The trash can entry is named after the destination folder and records the
                // original path and the sounds moved with it.
                trashCan.AddFolder(zel::ExtractFileName(destination), path, trashed);
                if (!SaveTrashCan(errors, false, *database, trashCan.GetEntries())) throw errors;
            }
            PruneDeletedFolder(root, key);
            root->SortChildren();
            if (!SaveContentTree(errors, *database, root, 0)) throw errors;
            // Bookmarks of sounds that left the library go in the same transaction.
            std::set<std::shared_ptr<CBookmarkNode>> changed;
            if (!gone.empty() && !RemoveBookmarkContents(changed, gone, GetBookmarkRoot(), *database, errors))
                throw errors;
            // Reached only when every save above succeeded; any throw before it leaves the
            // transaction uncommitted.
            transaction.Commit();
        });
        GetWaveformList()->RemoveFolder(path);
    });
    GetEditor()->GetTopView()->Invalidate();
    if (!selected) return;
    // If the selection left the contents tree with the pruned folder, the root is selected
    // instead; otherwise the same node is selected again.
    SelectNode(selectedInContents && !selected->IsInSubtreeOf(root) ? TreeNodePtr(root) : selected);
}

// Moves the chosen sound files straight into the trash folder, each under a free name, and
// rewrites their rows to paths inside it. Bookmarks of the moved sounds are removed in the same
// transaction.
void CApplication::DeleteFilesToTrash(const ListItemVector& items)
{
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        SQLiteStmtPtr update = CDataBase::PrepareContentUpdate(*database, errors);
        if (!update) throw errors;
        if (GetPrompt().ShowBox(GetMainWindow(), texts[99][17], texts[99][2],
                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            throw zel::CAbort();
        CTrashCan& trashCan = *GetTrashCan();
        const CString trashFolder = zel::RemovePathDelimiter(trashCan.GetFolder());
        MakeTrashFolder(trashFolder);

        // Sounds already in the trash (relative paths) are passed over; of
        // several with one file name only the first goes, so that each finds
        // its own entry.
        ListItemVector moving;
        std::vector<CString> sources;
        std::set<CString> names;
        for (const ListItemPtr& item : items) {
            const CString path = item->GetPath();
            if (::PathIsRelativeW(path)) continue;
            // File names are compared without case; a later item with the same name is skipped
            // even if it lies in another folder.
            if (!names.insert(zel::LowerCase(zel::ExtractFileName(path))).second) continue;
            // Missing files and folders are passed over; if none is left, the command stops
            // quietly.
            if (!zel::FileExists(path) || ::PathIsDirectoryW(path)) continue;
            moving.push_back(item);
            sources.push_back(path);
        }
        if (sources.empty()) throw zel::CAbort();

        const CContentSnapshot snapshot(GetContentRoot(), m_folderItems, GetBookmarkRoot());
        const CTrashCan trashBefore = trashCan;
        // finals holds one place per source, in the same order, and is empty for a source that was
        // not moved; moving shares these indexes.
        std::vector<CString> finals = GetFileOperations().MoveFilesRenaming(GetMainWindow(), sources, trashFolder);
        CDiskJournal journal;
        for (size_t i = 0; i < finals.size(); ++i) {
            if (finals[i].IsEmpty()) continue;
            // A name the trash can still knows (its file went by other means) is not free.
            const CString name = zel::ExtractFileName(finals[i]);
            if (trashCan.Contains(name)) {
                const CString free = zel::Combine(trashFolder, FreeTrashName(trashCan, name, false));
                // If this rename fails, the file keeps its clashing name and is journaled under
                // it.
                if (::MoveFileW(finals[i], free)) finals[i] = free;
            }
            journal.Moved(sources[i], finals[i]);
        }
        if (journal.IsEmpty()) throw zel::CAbort();

        CMessagePanel panel(texts[6][1]);
        panel.Show(GetMainWindow());
        // Declared outside the work so that the waveform list can be told afterwards which
        // original paths left.
        std::set<CString> trashedPaths;
        const auto putBack = [&] {
            snapshot.Restore(m_folderItems);
            trashCan = trashBefore;
        };
        RunAfterDiskChange(journal, putBack, [&] {
            std::set<ListItemPtr> arrived;
            std::set<int64_t> gone;
            for (size_t i = 0; i < moving.size(); ++i) {
                if (finals[i].IsEmpty()) continue;
                const ListItemPtr& item = moving[i];
                arrived.insert(item);
                trashedPaths.insert(item->GetPath());
                item->SetPath(RelativeToTrash(trashFolder, finals[i]));
                if (!UpdateContentItem(errors, *database, item, *update)) throw errors;
                trashCan.AddFile(zel::ExtractFileName(finals[i]), sources[i], item);
                gone.insert(item->databaseId);
            }
            ListItemVector all, kept;
            CollectAllItems(m_folderItems, all);
            for (const ListItemPtr& item : all)
                if (!arrived.count(item)) kept.push_back(item);
            m_folderItems = MakeFolderItemMap(kept);
            if (!SaveTrashCan(errors, false, *database, trashCan.GetEntries())) throw errors;
            std::set<std::shared_ptr<CBookmarkNode>> changed;
            if (!RemoveBookmarkContents(changed, gone, GetBookmarkRoot(), *database, errors)) throw errors;
            transaction.Commit();
        });
        GetWaveformList()->Remove(trashedPaths);
    });
    if (const TreeNodePtr selected = GetSelectedNode()) SelectNode(selected);
    GetEditor()->GetTopView()->Invalidate();
}

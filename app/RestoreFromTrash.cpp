// Emptying the trash can for good, and giving chosen trash entries back to
// the places they came from.
#include "Application.h"

#include "BookmarkTable.h"
#include "CommandTransaction.h"
#include "ContentPaths.h"
#include "ContentRootNode.h"
#include "ContentSnapshot.h"
#include "ContentTable.h"
#include "DiskJournal.h"
#include "Editor.h"
#include "ErrorBox.h"
#include "Files.h"
#include "MessagePanel.h"
#include "NodeCollectors.h"
#include "Path.h"
#include "Text.h"
#include "TextTable.h"
#include "TopView.h"
#include "TrashCan.h"
#include "TrashCanRootNode.h"
#include "TrashFolder.h"

#include <shlwapi.h>

#include <map>

namespace {

// An entry's name as the trash folder holds it: one plain component, so that
// a name read from the stored document cannot reach outside the folder.
bool IsPlainEntryName(const CString& name)
{
    // Rejects an empty name, "." and "..", and any name with a backslash, slash or colon; for
    // example, "..\x" and "c:x" are both refused.
    return !name.IsEmpty() && name != L"." && name != L".." && name.FindOneOf(L"\\/:") < 0;
}

} // namespace

void CApplication::EmptyTrashCan()
{
    CTrashCan& trashCan = *GetTrashCan();
    const CString trashFolder = zel::RemovePathDelimiter(trashCan.GetFolder());
    // Without a trash folder on disk the command ends quietly, without asking.
    if (!::PathIsDirectoryW(trashFolder)) return;
    RunContentCommand([&] {
        // MB_DEFBUTTON2 makes No the default answer for this irreversible step.
        if (GetPrompt().ShowBox(GetMainWindow(), texts[99][25], texts[99][2],
                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            throw zel::CAbort();
        // Everything below this folder is deleted for good: it must be the trash folder.
        if (!IsTrashFolderPath(trashFolder)) throw zel::CException(L"Not a trash folder: " + trashFolder);
        zel::CError failures;
        // Failures are collected rather than thrown, so one undeletable entry does not stop the
        // rest from going.
        DeleteFolderContents(trashFolder, failures);
        CMessagePanel panel(texts[6][1]);
        panel.Show(GetMainWindow());
        // What could not be deleted stays in the trash can, and is reported.
        zel::CError errors;
        // The trash can is refreshed from disk before the failures are thrown, so entries that
        // survived stay listed and those deleted disappear.
        if (!trashCan.Update(errors, true, *GetDataBase())) throw errors;
        if (!failures.GetText().IsEmpty()) throw failures;
    });
    if (GetSelectedNode() == GetTrashCanRoot()) SelectNode(GetTrashCanRoot());
    GetEditor()->GetTopView()->Invalidate();
}

void CApplication::RestoreFromTrashCan(const ListItemVector& items)
{
    // Remembered before the command, whose rescans and map changes may move the selection.
    const TreeNodePtr selected = GetSelectedNode();
    std::set<CString> restoredFolders;
    bool committed = false;
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        SQLiteStmtPtr update = CDataBase::PrepareContentUpdate(*database, errors);
        if (!update) throw errors;
        CTrashCan& trashCan = *GetTrashCan();
        const CString trashFolder = zel::RemovePathDelimiter(trashCan.GetFolder());

        // Whole entries only: a sound inside a trashed folder goes back with its folder.
        std::vector<std::pair<ListItemPtr, CString>> destinations;
        ListItemVector homeless;
        std::set<CString> seen;
        for (const ListItemPtr& item : items) {
            const CString name = item->GetPath();
            // Unsafe names and repeated entries, compared by their trash key, are skipped
            // silently.
            if (!IsPlainEntryName(name) || !seen.insert(MakeTrashKey(name)).second) continue;
            // An entry with no recorded source cannot be sent back automatically.
            const CString former = trashCan.GetSourcePath(name);
            if (former.IsEmpty())
                homeless.push_back(item);
            else
                destinations.emplace_back(item, former);
        }
        // Yes sends the entries with no source into a folder the user picks; No restores only the
        // others; Cancel, or closing the folder browser, ends the command.
        if (!homeless.empty()) {
            const int answer = GetPrompt().ShowBox(GetMainWindow(), texts[99][26], texts[99][2],
                                                   MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDYES) {
                const CString folder = GetPrompt().BrowseForFolder(GetMainWindow(), texts[99][27]);
                if (folder.IsEmpty()) throw zel::CAbort();
                for (const ListItemPtr& item : homeless) destinations.emplace_back(item, zel::Combine(folder, item->GetPath()));
            } else if (answer != IDNO) {
                throw zel::CAbort();
            }
        }
        // When every item was skipped or left out, nothing moves.
        if (destinations.empty()) throw zel::CAbort();

        std::vector<CMoveFileEntry> job;
        for (const auto& destination : destinations)
            job.push_back({zel::Combine(trashFolder, destination.first->GetPath()), destination.second});
        // Both the content state and a copy of the trash can are taken before any file moves, for
        // putBack to restore.
        const CContentSnapshot snapshot(GetContentRoot(), m_folderItems, GetBookmarkRoot());
        const CTrashCan trashBefore = trashCan;
        zel::CError messages;
        const CMoveFileResult result = GetFileOperations().MoveEntries(GetMainWindow(), job, messages);
        // The mover's messages are shown, but the command carries on with whatever did move.
        if (!messages.GetText().IsEmpty()) ShowErrorBox(GetMainWindow(), messages.GetText());
        CDiskJournal journal;
        // Only moves with a destination are journaled; a moved entry with an empty destination has
        // its sound row deleted below instead of repointed.
        for (const CMoveFileEntry& moved : result.moved)
            if (!moved.destination.IsEmpty()) journal.Moved(moved.source, moved.destination);

        CMessagePanel panel(texts[6][1]);
        panel.Show(GetMainWindow());
        // Undoes the in-memory changes and recreates each source's parent folder, so the journal
        // can move files back into folders the mover removed.
        const auto putBack = [&] {
            snapshot.Restore(m_folderItems);
            trashCan = trashBefore;
            // The mover drops a folder once it has emptied it; the files go back into it.
            for (const CMoveFileEntry& moved : result.moved) zel::ForceDirectories(zel::ExtractFilePath(moved.source));
        };
        RunAfterDiskChange(journal, putBack, [&] {
            std::set<CString> replaced;
            // Library rows whose file the move deleted lose their row.
            for (const CString& path : result.deleted) replaced.insert(zel::LowerCase(path));
            std::map<CString, CString> movedTo;
            const int trashLength = zel::AddPathDelimiter(trashFolder).GetLength();
            for (const CMoveFileEntry& moved : result.moved)
                movedTo[zel::LowerCase(moved.source.Mid(trashLength))] = moved.destination;

            ListItemVector all, kept;
            std::set<int64_t> deleted, restored;
            CollectAllItems(m_folderItems, all);
            for (const ListItemPtr& item : all) {
                if (replaced.count(item->GetPathKey()))
                    deleted.insert(item->databaseId);
                else
                    kept.push_back(item);
            }
            // Trash sounds that were moved are repointed at their new path and rewritten; every
            // one found, even one whose row is deleted, is counted as restored.
            for (const ListItemPtr& item : trashCan.GetSoundItems()) {
                const auto found = movedTo.find(item->GetPathKey());
                if (found == movedTo.end()) continue;
                restored.insert(item->databaseId);
                if (found->second.IsEmpty()) {
                    deleted.insert(item->databaseId);
                    continue;
                }
                item->SetPath(found->second);
                if (!UpdateContentItem(errors, *database, item, *update)) throw errors;
                kept.push_back(item);
            }
            // One row per file: of two items for one path the later, restored one stays.
            std::set<CString> paths;
            ListItemVector unique;
            // Walking backwards keeps the last item for each path; restored items were appended
            // after library items, so a library row at c:\a\x.wav yields to the restored
            // c:\a\x.wav, and the order of the kept items is preserved.
            for (auto item = kept.rbegin(); item != kept.rend(); ++item) {
                if (paths.insert((*item)->GetPathKey()).second)
                    unique.insert(unique.begin(), *item);
                else
                    deleted.insert((*item)->databaseId);
            }
            // Rows and the bookmarks pointing at them are removed together, only when there is
            // something to remove.
            if (!deleted.empty()) {
                if (!CDataBase::DeleteContents(deleted, errors, *database)) throw errors;
                std::set<std::shared_ptr<CBookmarkNode>> changed;
                if (!RemoveBookmarkContents(changed, deleted, GetBookmarkRoot(), *database, errors)) throw errors;
            }
            // Restored entries leave the trash can's list before its stored state is written.
            trashCan.RemoveItems(restored);
            m_folderItems = MakeFolderItemMap(unique);
            // Entries whose files went back are forgotten; a failure here costs nothing.
            zel::CError ignored;
            trashCan.Update(ignored, false, *database);
            // Only folder entries whose destination is now a directory lead to a rescan after the
            // command.
            for (const auto& destination : destinations)
                if (destination.first->isFolder && ::PathIsDirectoryW(destination.second))
                    restoredFolders.insert(destination.second);
            transaction.Commit();
        });
        // Set once RunAfterDiskChange has returned without throwing; an abort or exception leaves
        // it false and skips the rescan.
        committed = true;
    });

    if (committed && !restoredFolders.empty()) {
        // The registrations that hold a restored folder are scanned again, so its node appears.
        std::vector<std::shared_ptr<CContentTopNode>> rescanned;
        for (const auto& top : CollectContentTopNodes(GetContentRoot())) {
            const CString topKey = zel::MakeFolderKey(top->GetPath());
            for (const CString& folder : restoredFolders) {
                // A registration is rescanned when its folder key is a prefix of a restored
                // folder's key, and at most once even if several restored folders lie under it.
                if (!zel::StartsWith(zel::MakeFolderKey(folder), topKey)) continue;
                rescanned.push_back(top);
                break;
            }
        }
        if (!rescanned.empty()) UpdateDatabase(rescanned);
    }
    // A selected trash can is selected again to refresh its list; otherwise the selection as it
    // now stands is refreshed.
    const TreeNodePtr reselected = selected == GetTrashCanRoot() ? selected : GetSelectedNode();
    if (reselected) SelectNode(reselected);
    GetEditor()->GetTopView()->Invalidate();
}

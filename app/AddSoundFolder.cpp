// Registering a folder of the file system as a new top folder of MY CONTENTS.
#include "Application.h"

#include "CatalogueMerge.h"
#include "CatalogueRecord.h"
#include "CommandTransaction.h"
#include "ContentTable.h"
#include "ContentTreeDocument.h"
#include "DateTime.h"
#include "Editor.h"
#include "MessagePanel.h"
#include "Path.h"
#include "StatusProgressDialog.h"
#include "Text.h"
#include "TextTable.h"
#include "TrashCan.h"
#include "TrashExclusion.h"

#include <shlwapi.h>

// Everything that changes state runs inside RunContentCommand. Cancelling throws CAbort, a failure
// throws an error list or an exception, and completed is set only after the commit. Afterwards the
// tree and the folder map are put back unless the body completed. The returned node may then be
// detached or null.
std::shared_ptr<CContentTopNode> CApplication::AddSoundFolder(const CString& folder)
{
    const auto root = GetContentRoot();
    std::shared_ptr<CContentTopNode> scanned;
    UnreadableFolders unreadable;
    FolderItemMap mapBefore;
    bool mapChanged = false;
    bool completed = false;
    // The lambda captures by reference, so what the body set before a throw is still there for the
    // undo below.
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);

        CString path = folder;
        if (path.IsEmpty()) {
            path = GetPrompt().BrowseForFolder(GetMainWindow(), texts[99][13]);
            // An empty result from the browser counts as a cancel.
            if (path.IsEmpty()) throw zel::CAbort();
        }
        if (!::PathIsDirectoryW(path))
            throw zel::CException(
                zel::FormatString(texts[99][41], zel::ExtractFileName(zel::RemovePathDelimiter(path))));

        ListItemMap scannedItems;
        SoundRecordMap scannedRecords;
        const ExtensionSet extensions = GetExtensions();
        CStatusProgressDialog<std::shared_ptr<CContentTopNode>> dialog(texts[6][0]);
        dialog.m_job = [&] {
            return ScanSoundFolder(path, extensions, *this, database, &scannedRecords, &scannedItems, &unreadable,
                                   &dialog);
        };
        dialog.DoModal(GetMainWindow());
        // A cancel ends quietly through CAbort; any other failure shows the dialog's messages.
        if (dialog.IsFailed()) {
            if (dialog.IsCancelRequested()) throw zel::CAbort();
            throw dialog.GetMessages();
        }

        CMessagePanel panel(texts[6][1]);
        panel.Show(GetMainWindow());
        scanned = dialog.GetResult();
        if (!scanned) throw zel::CException(L"An internal logic error occurred.");
        LeaveOutTrash(scanned, scannedItems, GetTrashCan()->GetFolder());
        scanned->SetTime(zel::NowText());
        // The node is attached before the database work, so a later failure must detach it again
        // (see the else branch).
        root->AddChild(scanned);
        root->SortChildren();

        SoundRecordMap stored;
        MergeScannedCatalogue(scannedRecords, stored, *database);

        FolderItemMap& items = m_folderItems;
        // The copy is taken before the first change, so a failure restores exactly this map;
        // mapChanged tells the undo that the copy is valid.
        mapBefore = items;
        mapChanged = true;
        SQLiteStmtPtr insert = CDataBase::PrepareContentInsert(*database, errors);
        if (!insert) throw errors;
        ListItemMap library;
        // Every item already in the library, keyed by its path key, so a rescanned file is found
        // whichever folder holds it.
        for (const auto& entry : items)
            for (const ListItemPtr& item : entry.second) library.emplace(item->GetPathKey(), item);
        for (const auto& entry : scannedItems) {
            // A file the library knows keeps its one item and row; the new
            // folder shows it through the map, which is keyed by folder.
            if (!library.emplace(entry.first, entry.second).second) continue;
            const ListItemPtr& item = entry.second;
            // A new item is filed under the key of its file's own folder, so a file in a
            // sub-folder lands under that sub-folder.
            items[zel::MakeFolderKey(zel::ExtractFilePath(entry.first))].push_back(item);
            const auto record = stored.find(item->GetSoundId());
            // Stored catalogue values are applied before the insert, so the new row holds them.
            if (record != stored.end()) ApplySoundRecord(record->second, *item);
            int64_t id = 0;
            if (!InsertContentItem(&id, errors, *database, item, *insert)) throw errors;
            item->databaseId = id;
        }

        // The tree is saved in the same transaction as the rows, and the commit follows only when
        // both have succeeded.
        if (!SaveContentTree(errors, *database, root, 0)) throw errors;
        transaction.Commit();
        completed = true;
    });

    if (completed) {
        SelectNode(scanned);
        // The list of unreadable folders is shown only after a successful commit.
        if (!unreadable.empty())
            GetPrompt().ShowBox(GetMainWindow(),
                                L"These folders could not be read and were left out:\n\n" +
                                    DescribeUnreadableFolders(unreadable),
                                CString(), MB_ICONWARNING | MB_OK);
    } else {
        if (scanned) scanned->RemoveFromParent();
        if (mapChanged) m_folderItems = mapBefore;
    }
    FocusTree();
    return scanned;
}

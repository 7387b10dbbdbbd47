// Renaming a content folder or a sound file on disk, and carrying the new
// name into the tree, the items, the database and the waveform cache.
#include "Application.h"

#include "CommandTransaction.h"
#include "ContentPaths.h"
#include "ContentSnapshot.h"
#include "ContentTable.h"
#include "ContentTreeDocument.h"
#include "DiskJournal.h"
#include "Files.h"
#include "MessagePanel.h"
#include "NameRules.h"
#include "NodeCollectors.h"
#include "Path.h"
#include "PathRename.h"
#include "Text.h"
#include "TextTable.h"
#include "WaveformList.h"

#include <shlwapi.h>

namespace {

zel::CException RenameFailure(DWORD error)
{
    return zel::CException(texts[99][43] + L"\n\n" + zel::SysErrorMessage(error));
}

// The new path for a typed name. A character the file system refuses is
// reported as the system would report it, before anything is renamed; the
// other unusable names (empty, with a backslash, one Windows would store
// under another name), a drive and an unchanged name end silently.
CString NewPathFor(const CString& oldPath, const CString& typed)
{
    const CString name = zel::Trim(typed);
    if (name.IsEmpty() || name.Find(L'\\') >= 0) throw zel::CAbort();
    if (zel::ExtractFileDrive(oldPath) == oldPath) throw zel::CAbort();
    if (HoldsRefusedCharacter(name)) throw RenameFailure(ERROR_INVALID_NAME);
    if (!IsAcceptableName(name)) throw zel::CAbort();
    const CString newPath = zel::Combine(zel::ExtractFilePath(oldPath), name);
    // A change of letter case alone is a rename.
    if (newPath == oldPath) throw zel::CAbort();
    return newPath;
}

void RenameOnDisk(const CString& oldPath, const CString& newPath, CDiskJournal& journal)
{
    if (!MovePath(oldPath, newPath)) throw RenameFailure(::GetLastError());
    journal.Moved(oldPath, newPath);
}

} // namespace

void CApplication::RenameContentFolder(const std::shared_ptr<CContentNode>& node, const CString& typed)
{
    const auto root = GetContentRoot();
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        const CString oldPath = zel::RemovePathDelimiter(node->GetPath());
        const CString newPath = NewPathFor(oldPath, typed);
        if (!::PathIsDirectoryW(newPath)) {
            const CString key = MakePathKey(newPath);
            for (const ContentNodePtr& folder : CollectContentNodes(root))
                if (folder->GetPathKey() == key) throw zel::CException(texts[99][46]);
        }

        const CContentSnapshot snapshot(root, m_folderItems);
        CDiskJournal journal;
        RenameOnDisk(oldPath, newPath, journal);
        CMessagePanel panel(texts[6][1]);
        panel.Show(GetMainWindow());
        RunAfterDiskChange(journal, [&] { snapshot.Restore(m_folderItems); }, [&] {
            const CString oldKey = zel::AddPathDelimiter(zel::LowerCase(oldPath));
            const CString newKey = zel::AddPathDelimiter(zel::LowerCase(newPath));
            SQLiteStmtPtr update = CDataBase::PrepareContentUpdate(*database, errors);
            if (!update) throw errors;
            // Every registration that shows the folder, and every node below it.
            for (const ContentNodePtr& folder : CollectContentNodes(root)) {
                if (!zel::StartsWith(zel::AddPathDelimiter(folder->GetPathKey()), oldKey)) continue;
                folder->SetPath(RebasePath(folder->GetPath(), oldKey, newPath));
                folder->SetName(zel::ExtractFileName(folder->GetPath()));
            }
            std::vector<CString> keys;
            for (const auto& entry : m_folderItems)
                if (zel::StartsWith(entry.first, oldKey)) keys.push_back(entry.first);
            for (const CString& key : keys) {
                ListItemVector items = m_folderItems[key];
                for (const ListItemPtr& item : items) {
                    item->SetPath(RebasePath(item->GetPath(), oldKey, newPath));
                    if (!UpdateContentItem(errors, *database, item, *update)) throw errors;
                }
                // Erased before it is stored again: after a change of letter
                // case alone the new key is the old one.
                m_folderItems.erase(key);
                ListItemVector& moved = m_folderItems[newKey + zel::SubString(key, oldKey.GetLength())];
                moved.insert(moved.end(), items.begin(), items.end());
            }
            root->SortChildren();
            if (!SaveContentTree(errors, *database, root, 0)) throw errors;
            transaction.Commit();
        });
        GetWaveformList()->RenameFolder(oldPath, newPath);
    });
    SelectNode(GetSelectedNode());
}

void CApplication::RenameFile(const ListItemPtr& item, const CString& typed)
{
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        const CString oldPath = item->GetPath();
        // A sound in the trash has a path relative to the trash folder.
        if (::PathIsRelativeW(oldPath)) throw zel::CAbort();
        const CString newPath = NewPathFor(oldPath, typed);
        if (!zel::FileExists(newPath) && FindItemByPath(newPath, m_folderItems))
            throw zel::CException(texts[99][47]);

        CDiskJournal journal;
        RenameOnDisk(oldPath, newPath, journal);
        CMessagePanel panel(texts[6][1]);
        panel.Show(GetMainWindow());
        RunAfterDiskChange(journal, [&] { item->SetPath(oldPath); }, [&] {
            item->SetPath(newPath);
            SQLiteStmtPtr update = CDataBase::PrepareContentUpdate(*database, errors);
            if (!update) throw errors;
            if (!UpdateContentItem(errors, *database, item, *update)) throw errors;
            transaction.Commit();
        });
        GetWaveformList()->Rename(oldPath, newPath);
    });
}

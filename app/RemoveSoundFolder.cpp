// Taking a registered folder off MY CONTENTS; nothing on disk changes.
#include "Application.h"

#include "BookmarkTable.h"
#include "CommandTransaction.h"
#include "ContentSnapshot.h"
#include "ContentTreeDocument.h"
#include "Editor.h"
#include "NodeCollectors.h"
#include "Path.h"
#include "Text.h"
#include "TextTable.h"

void CApplication::RemoveSoundFolder(const std::shared_ptr<CContentTopNode>& node)
{
    const auto root = GetContentRoot();
    std::unique_ptr<CContentSnapshot> snapshot;
    bool completed = false;
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        // The question is asked inside the command, so a No or a closed box ends it through CAbort
        // before anything is touched and before a snapshot exists.
        if (GetPrompt().ShowBox(GetMainWindow(), zel::FormatString(texts[99][15], node->GetName()), texts[99][2],
                                MB_ICONQUESTION | MB_YESNO) != IDYES)
            throw zel::CAbort();
        // Only registrations placed directly under MY CONTENTS can be removed this way.
        if (node->GetParent() != root) throw zel::CException(L"An internal logic error occurred.");

        // Taken before the node leaves the tree, so a later failure can put the tree, the folder
        // map and the bookmarks back.
        snapshot.reset(new CContentSnapshot(root, m_folderItems, GetBookmarkRoot()));
        node->RemoveFromParent();

        // Only sounds below the removed folder leave the library, and only
        // those that no other registration still shows.
        std::set<CString> shown;
        // Collected after the removal, so it holds only the folders still shown by the remaining
        // registrations.
        for (const ContentNodePtr& folder : CollectContentNodes(root)) shown.insert(zel::MakeFolderKey(folder->GetPath()));
        const CString key = zel::MakeFolderKey(node->GetPath());
        FolderItemMap newMap;
        std::set<int64_t> removed;
        for (const auto& entry : m_folderItems) {
            if (zel::StartsWith(entry.first, key) && !shown.count(entry.first)) {
                for (const ListItemPtr& item : entry.second) removed.insert(item->databaseId);
                continue;
            }
            newMap.insert(entry);
        }
        // Rows are deleted by database id, and then every bookmark that points at them.
        if (!CDataBase::DeleteContents(removed, errors, *database)) throw errors;
        std::set<std::shared_ptr<CBookmarkNode>> changed;
        if (!removed.empty() && !RemoveBookmarkContents(changed, removed, GetBookmarkRoot(), *database, errors))
            throw errors;
        if (!SaveContentTree(errors, *database, root, 0)) throw errors;
        transaction.Commit();
        completed = true;
        // The in-memory map is replaced only after the commit, so a failure leaves it for the
        // snapshot to restore.
        m_folderItems = newMap;
    });
    if (completed) SelectNode(root);
    else if (snapshot) snapshot->Restore(m_folderItems);
    InvalidateTree();
}

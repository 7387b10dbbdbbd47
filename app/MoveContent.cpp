// Moving a content folder into another, and sound files into a content
// folder, on disk, then carrying the new places into the library.
#include "Application.h"

#include "CommandTransaction.h"
#include "ContentPaths.h"
#include "ContentSnapshot.h"
#include "ContentTable.h"
#include "ContentTreeDocument.h"
#include "DiskJournal.h"
#include "Files.h"
#include "MessagePanel.h"
#include "NodeCollectors.h"
#include "Path.h"
#include "Text.h"
#include "TextTable.h"
#include "VanishedFolders.h"
#include "WaveformList.h"

#include <shlwapi.h>

namespace {

// Collects every line in the given order into one zel::CError and throws it, so a message built
// from text-table entries and, at times, a file name reaches the caller as a single error.
[[noreturn]] void ThrowLines(std::initializer_list<CString> lines)
{
    zel::CError errors;
    for (const CString& line : lines) errors.AddTail(line);
    throw errors;
}

// Every content node of the subtree takes its path below the new place.
void RebaseNodes(const TreeNodePtr& subtree, const CString& oldKey, const CString& newPath)
{
    // CollectContentNodes takes in the subtree's root as well, so the top of the subtree is
    // rebased together with all of its descendants.
    for (const ContentNodePtr& node : CollectContentNodes(subtree))
        node->SetPath(RebasePath(node->GetPath(), oldKey, newPath));
}

// A copy of the moved folder's subtree as it hangs below another folder: a
// registered folder's copy there is an ordinary sub-folder.
ContentNodePtr SubFolderCopy(const ContentNodePtr& folder)
{
    ContentNodePtr copy = folder->Clone();
    if (!std::dynamic_pointer_cast<CContentTopNode>(copy)) return copy;
    // Any other clone is returned as it is. A CContentTopNode clone is rebuilt as a plain
    // CContentNode with the same path, name, time, kind and icon file. Its children are carried
    // over by always taking index 0, so the loop ends only because each AddChild takes that child
    // out of copy.
    auto plain = std::make_shared<CContentNode>();
    plain->SetPath(copy->GetPath());
    plain->SetName(copy->GetName());
    plain->SetTime(copy->GetTime());
    plain->SetKind(copy->GetKind());
    plain->SetIconFile(copy->GetIconFile());
    while (copy->GetChildCount() > 0) plain->AddChild(copy->GetChild(0));
    return plain;
}

} // namespace

// The folder is first checked on disk and against the tree, then moved on disk. Only after the
// folder is found at its new place are the items, the tree and the database changed, inside one
// transaction that is committed as the last step of that work.
void CApplication::MoveContentFolder(const std::shared_ptr<CContentNode>& source,
                                     const std::shared_ptr<CContentNode>& target)
{
    const auto root = GetContentRoot();
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        // The transaction is opened before any check. A throw from anywhere before
        // transaction.Commit therefore leaves the database uncommitted.
        CCommandTransaction transaction(*database, errors);
        SQLiteStmtPtr update = CDataBase::PrepareContentUpdate(*database, errors);
        // A statement that cannot be prepared stops the command before anything on disk is
        // touched.
        if (!update) throw errors;

        const CString sourcePath = source->GetPath();
        if (!::PathIsDirectoryW(sourcePath)) ThrowLines({texts[99][42], texts[99][45]});
        // The delimiter is removed first so that ExtractFileName sees the folder's own name. For
        // example, "D:\Sounds\Drums\" moved into "D:\Lib" gives "D:\Lib\Drums".
        const CString newPath =
            zel::Combine(target->GetPath(), zel::ExtractFileName(zel::RemovePathDelimiter(sourcePath)));
        if (::PathIsDirectoryW(newPath)) ThrowLines({texts[99][42], texts[99][44]});
        const CString newPathKey = MakePathKey(newPath);
        // A node already on the new path's key stops the move, even when no folder is there on
        // disk.
        for (const ContentNodePtr& folder : CollectContentNodes(root))
            if (folder->GetPathKey() == newPathKey) throw zel::CException(texts[99][46]);
        // Both keys are lower-cased and end in a delimiter, so that a prefix test matches only
        // inside the folder. "d:\sounds\drums\" is a prefix of "d:\sounds\drums\kick.wav" but not
        // of "d:\sounds\drumset\kick.wav".
        const CString oldKey = zel::AddPathDelimiter(zel::LowerCase(sourcePath));
        const CString newKey = zel::AddPathDelimiter(zel::LowerCase(newPath));
        // Taken before the tree changes, because the old node is removed from its registrations
        // later.
        const bool wasSelected = GetSelectedNode() == source;

        // Taken before the disk move, so the restore step handed to RunAfterDiskChange can put
        // m_folderItems back as it was.
        const CContentSnapshot snapshot(root, m_folderItems);
        GetFileOperations().MoveFolder(GetMainWindow(), zel::RemovePathDelimiter(sourcePath),
                                       zel::RemovePathDelimiter(target->GetPath()));
        // Cancelled, or failed and told so by the mover.
        if (!::PathIsDirectoryW(newPath)) throw zel::CAbort();
        CDiskJournal journal;
        journal.Moved(sourcePath, newPath);
        CMessagePanel panel(texts[6][1]);
        panel.Show(GetMainWindow());

        // The first lambda puts m_folderItems back from the snapshot. The second does the library
        // work, and any throw from it (a failed row update or tree save) leaves before
        // transaction.Commit is reached.
        RunAfterDiskChange(journal, [&] { snapshot.Restore(m_folderItems); }, [&] {
            ListItemVector items;
            CollectAllItems(m_folderItems, items);
            for (const ListItemPtr& item : items) {
                // Only items whose key starts with the old folder key are touched.
                if (!zel::StartsWith(item->GetPathKey(), oldKey)) continue;
                const CString moved = RebasePath(item->GetPath(), oldKey, newPath);
                // A file the mover left behind keeps its place.
                if (!zel::FileExists(moved)) continue;
                item->SetPath(moved);
                // Each row is written through the one prepared statement. The first failure throws
                // the collected errors.
                if (!UpdateContentItem(errors, *database, item, *update)) throw errors;
            }
            // The map is rebuilt from the whole flat list, so that the rebased items are grouped
            // under their new folders.
            m_folderItems = MakeFolderItemMap(items);

            // The copy is taken from the source node, rebased to the new paths, and then passed
            // through RemoveVanishedFolders with the new key.
            ContentNodePtr clone = SubFolderCopy(source);
            RebaseNodes(clone, oldKey, newPath);
            RemoveVanishedFolders(clone, newKey);
            for (const auto& top : CollectContentTopNodes(root)) {
                const CString topKey = zel::AddPathDelimiter(top->GetPathKey());
                // A registered folder whose key lies under the old key and which is no longer on
                // disk was carried along in the move.
                if (zel::StartsWith(topKey, oldKey) && !::PathIsDirectoryW(top->GetPath())) {
                    // The registered folder was moved itself: the registration follows.
                    RebaseNodes(top, oldKey, newPath);
                } else {
                    // The moved folder's old node leaves every registration that showed it.
                    const TreeNodeVector children = top->GetChildren();
                    for (const TreeNodePtr& child : children) RemoveVanishedFolders(child, oldKey);
                }
                // The copy goes only into registrations whose folder contains the new place.
                // newKey starting with topKey proves that it does.
                if (!zel::StartsWith(newKey, topKey)) continue;
                const CString targetKey = zel::AddPathDelimiter(target->GetPathKey());
                for (const ContentNodePtr& folder : CollectContentNodes(top)) {
                    if (zel::AddPathDelimiter(folder->GetPathKey()) != targetKey) continue;
                    // Each registration gets its own clone of the copy, so that no two tree
                    // positions share a node. break stops after the first folder matching the
                    // target.
                    folder->AddChild(clone->Clone());
                    break;
                }
            }
            // The tree is sorted before it is saved, so the inserted node takes its place in
            // order.
            root->SortChildren();
            if (!SaveContentTree(errors, *database, root, 0)) throw errors;
            transaction.Commit();
        });
        // The old folder's entries leave the waveform list only after the library work has
        // returned.
        GetWaveformList()->RemoveFolder(sourcePath);

        // The new node is looked for only when the moved folder was selected. Otherwise, or when
        // the node is not found, the root is selected.
        const ContentNodePtr moved = wasSelected ? FindContentNode(newPath, target) : ContentNodePtr();
        SelectNode(moved ? TreeNodePtr(moved) : TreeNodePtr(root));
        FocusTree();
    });
}

// Every check runs before any file is moved. After the move, each file is tested at its planned
// place, and only the files that arrived have their rows and paths changed.
void CApplication::MoveItemsToFolder(const std::shared_ptr<CContentNode>& target, const ListItemVector& given)
{
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        SQLiteStmtPtr update = CDataBase::PrepareContentUpdate(*database, errors);
        if (!update) throw errors;
        // An empty request aborts after the transaction is opened and the statement is prepared,
        // but before any disk access.
        if (given.empty()) throw zel::CAbort();

        ListItemVector all;
        CollectAllItems(m_folderItems, all);
        // One lookup per item instead of a walk over the library.
        std::set<CString> library;
        for (const ListItemPtr& item : all) library.insert(item->GetPathKey());
        ListItemVector items;
        std::set<CString> keys, names;
        for (const ListItemPtr& item : given) {
            // A second entry with the same path key is dropped without a message.
            if (!keys.insert(item->GetPathKey()).second) continue;
            items.push_back(item);
            // Two different files with the same name would land on one destination, so the whole
            // request is refused.
            if (!names.insert(zel::ExtractFileName(item->GetPathKey())).second)
                ThrowLines({texts[99][48], texts[99][51], zel::ExtractFileName(item->GetPath())});
        }
        std::vector<CString> planned, sources;
        for (const ListItemPtr& item : items) {
            const CString name = zel::ExtractFileName(item->GetPath());
            // Each source must still exist, its destination must not exist on disk, and the
            // destination must not already be a library item even if it is absent from disk.
            if (!zel::FileExists(item->GetPath())) ThrowLines({texts[99][48], texts[99][45], name});
            const CString destination = zel::Combine(target->GetPath(), name);
            if (zel::FileExists(destination)) ThrowLines({texts[99][48], texts[99][44], name});
            if (library.count(MakePathKey(destination))) throw zel::CException(texts[99][47]);
            planned.push_back(destination);
            sources.push_back(item->GetPath());
        }

        const CContentSnapshot snapshot(GetContentRoot(), m_folderItems);
        // The mover may move only some of the files, for example when cancelled, so arrival is
        // checked per file below.
        GetFileOperations().MoveFiles(GetMainWindow(), sources, zel::RemovePathDelimiter(target->GetPath()));
        // What arrived is journaled before any of it is written, so that a
        // failure takes all of it back.
        CDiskJournal journal;
        std::vector<bool> arrived;
        for (size_t i = 0; i < items.size(); ++i) {
            arrived.push_back(zel::FileExists(planned[i]));
            if (arrived.back()) journal.Moved(sources[i], planned[i]);
        }
        CMessagePanel panel(texts[6][1]);
        panel.Show(GetMainWindow());

        std::set<CString> movedPaths;
        RunAfterDiskChange(journal, [&] { snapshot.Restore(m_folderItems); }, [&] {
            for (size_t i = 0; i < items.size(); ++i) {
                if (!arrived[i]) continue;
                // The old paths are collected so that the waveform list can drop exactly the files
                // that moved.
                movedPaths.insert(sources[i]);
                items[i]->SetPath(planned[i]);
                if (!UpdateContentItem(errors, *database, items[i], *update)) throw errors;
            }
            // The map is rebuilt from the flat list gathered before the move.
            m_folderItems = MakeFolderItemMap(all);
            transaction.Commit();
        });
        GetWaveformList()->Remove(movedPaths);
    });
    SelectNode(GetSelectedNode());
    FocusTree();
}

// CTrashCan: what lies in the trash folder beside the executable. For each
// thing moved there it keeps its name there and the path it came from, so it
// can be restored, and the items the trash can's list shows. Used on the
// user-interface thread only.
#pragma once

#include "DataBase.h"
#include "ListItem.h"
#include "TrashCanDocument.h"

#include <map>
#include <set>

// Lower case, without one trailing backslash.
CString MakeTrashKey(const CString& name);

class CTrashCan {
public:
    // The folder "Trashes" beside the executable; not created here.
    CTrashCan();
    explicit CTrashCan(const CString& folder);

    CString GetFolder() const { return folder_; }
    bool Contains(const CString& name) const;
    // Empty when the name has no entry.
    CString GetSourcePath(const CString& name) const;
    // In key order.
    TrashEntries GetEntries() const;
    // One item per file or folder lying directly in the trash folder.
    ListItemVector GetRootItems() const { return rootItems_; }
    // Every sound in the trash, those inside trashed folders included.
    ListItemVector GetSoundItems() const { return soundItems_; }

    // After the file was moved in and the item's path made relative.
    void AddFile(const CString& name, const CString& sourcePath, const ListItemPtr& item);
    // After the folder was moved in; items are the sounds inside it, their
    // paths already relative to the trash folder.
    void AddFolder(const CString& name, const CString& sourcePath, const ListItemVector& items);
    // Forgets the items with these database ids (after a restore).
    void RemoveItems(const std::set<int64_t>& ids);

    // Loads the stored entries, takes the trashed items read from the
    // database and updates from the folder in a transaction of its own.
    bool Initialize(const ListItemVector& trashedItems, zel::CError& errors, CDataBase& database);
    // Re-reads the folder: forgets what has gone and deletes the rows of the
    // sounds that went with it. On failure nothing changes.
    bool Update(zel::CError& errors, bool ownTransaction, CDataBase& database);

private:
    CString folder_;
    std::map<CString, TrashEntry> entries_;
    ListItemVector rootItems_;
    ListItemVector soundItems_;
};

/*
 * Keeps the trash can's in-memory state in step with the trash folder on disk and with the stored
 * "TrashCan" document. Entries map a lower-cased key to the name in the folder and the source
 * path. Root items are what lies directly in the folder; sound items are every trashed sound.
 * AddFile, AddFolder and RemoveItems change these lists in memory only. Update rebuilds them from
 * a folder listing, deletes the database rows of sounds that vanished and rewrites the document
 * when entries dropped, swapping the new state in only after every step succeeded. Initialize runs
 * first, since it loads the entries that Update filters.
 */
#include "TrashCan.h"

#include "Error.h"
#include "Files.h"
#include "FolderListing.h"
#include "Path.h"
#include "StorageCatch.h"
#include "Text.h"

#include <algorithm>

namespace {

// A folder item built from a name alone, used when a trashed folder has no item yet; its database
// id stays as CListItem initialises it.
ListItemPtr NewFolderEntry(const CString& name)
{
    auto item = std::make_shared<CListItem>();
    item->SetPath(name);
    item->isFolder = true;
    return item;
}

std::set<int64_t> DatabaseIds(const ListItemVector& items)
{
    std::set<int64_t> ids;
    for (const ListItemPtr& item : items) ids.insert(item->databaseId);
    return ids;
}

// The map iterates in key order, so every list built here, saved or returned, comes sorted by key.
TrashEntries EntryList(const std::map<CString, TrashEntry>& entries)
{
    TrashEntries list;
    for (const auto& entry : entries) list.push_back(entry.second);
    return list;
}

} // namespace

// For example "Drums\" and "drums" both give "drums", so the map holds one entry for either
// spelling.
CString MakeTrashKey(const CString& name)
{
    return zel::LowerCase(zel::RemovePathDelimiter(name));
}

CTrashCan::CTrashCan() : folder_(zel::Combine(zel::ExtractFilePath(zel::ExePath()), L"Trashes")) {}

CTrashCan::CTrashCan(const CString& folder) : folder_(folder) {}

bool CTrashCan::Contains(const CString& name) const
{
    return entries_.count(MakeTrashKey(name)) != 0;
}

CString CTrashCan::GetSourcePath(const CString& name) const
{
    auto found = entries_.find(MakeTrashKey(name));
    return found == entries_.end() ? CString() : found->second.second;
}

TrashEntries CTrashCan::GetEntries() const
{
    return EntryList(entries_);
}

void CTrashCan::AddFile(const CString& name, const CString& sourcePath, const ListItemPtr& item)
{
    // A file item is both a root item and a sound item, since it lies directly in the trash
    // folder.
    entries_[MakeTrashKey(name)] = TrashEntry(name, sourcePath);
    rootItems_.push_back(item);
    soundItems_.push_back(item);
}

void CTrashCan::AddFolder(const CString& name, const CString& sourcePath, const ListItemVector& items)
{
    // Both strings lose a trailing backslash so the stored entry matches the names the folder
    // listing yields; the new root item keeps the name as passed.
    entries_[MakeTrashKey(name)] = TrashEntry(zel::RemovePathDelimiter(name), zel::RemovePathDelimiter(sourcePath));
    rootItems_.push_back(NewFolderEntry(name));
    soundItems_.insert(soundItems_.end(), items.begin(), items.end());
}

void CTrashCan::RemoveItems(const std::set<int64_t>& ids)
{
    // Both lists are filtered by the same test, so a restored file item leaves both; a folder
    // entry goes only if its own id is in the set.
    auto restored = [&](const ListItemPtr& item) { return ids.count(item->databaseId) != 0; };
    rootItems_.erase(std::remove_if(rootItems_.begin(), rootItems_.end(), restored), rootItems_.end());
    soundItems_.erase(std::remove_if(soundItems_.begin(), soundItems_.end(), restored), soundItems_.end());
}

bool CTrashCan::Initialize(const ListItemVector& trashedItems, zel::CError& errors, CDataBase& database)
{
    // The loaded entries are keyed here, but rootItems_ is not touched: Update rebuilds it from
    // the folder and the trashed items, in a transaction of its own.
    return RunStorageStep(errors, L"Error while initialize trash can.", [&] {
        TrashEntries loaded;
        Require(LoadTrashCan(loaded, errors, database));
        std::map<CString, TrashEntry> entries;
        for (const TrashEntry& entry : loaded) entries[MakeTrashKey(entry.first)] = entry;
        soundItems_ = trashedItems;
        entries_ = entries;
        Require(Update(errors, true, database));
    });
}

bool CTrashCan::Update(zel::CError& errors, bool ownTransaction, CDataBase& database)
{
    // Results go into locals and reach the members only after the whole step succeeded.
    // guard.active is set right after begin and cleared after commit, so it is still set if any
    // step in between throws.
    CTransactionGuard guard(database);
    ListItemVector rootItems, soundItems;
    std::map<CString, TrashEntry> entries;
    bool updated = RunStorageStep(errors, L"Error while update trash can.", [&] {
        if (ownTransaction) {
            Require(database.BeginTransaction(errors));
            guard.active = true;
        }
        // Sounds lying directly in the folder by path key; those inside
        // trashed folders by their folder's key.
        std::map<CString, ListItemPtr> files;
        std::map<CString, ListItemVector> folderSounds;
        // For example the key "song.wav" is a loose file, while "drums\kick.wav" belongs to the
        // folder key "drums"; both are later matched against lower-cased listing names.
        for (const ListItemPtr& item : soundItems_) {
            CString key = item->GetPathKey();
            int slash = key.Find(L'\\');
            if (slash < 0)
                files[key] = item;
            else
                folderSounds[zel::Left(key, slash)].push_back(item);
        }
        std::map<CString, ListItemPtr> folders;
        // Existing folder items are keyed by the last part of their path, so a folder keeps the
        // same item object across updates.
        for (const ListItemPtr& item : rootItems_)
            if (item->isFolder) folders[zel::ExtractFileName(item->GetPathKey())] = item;

        std::set<CString> present;
        CFolderListing listing(folder_);
        while (listing.Next()) {
            CString name = listing.Name();
            CString key = MakeTrashKey(name);
            if (listing.IsDirectory()) {
                // Directories that the listing does not report as subfolders are skipped entirely:
                // they are neither present nor listed.
                if (!listing.IsSubFolder()) continue;
                present.insert(key);
                auto folder = folders.find(key);
                rootItems.push_back(folder != folders.end() ? folder->second : NewFolderEntry(name));
                auto sounds = folderSounds.find(key);
                if (sounds != folderSounds.end())
                    soundItems.insert(soundItems.end(), sounds->second.begin(), sounds->second.end());
            } else {
                // Any file counts as present and so keeps its entry, but it becomes an item only
                // when it matches a known trashed sound.
                present.insert(key);
                auto file = files.find(zel::LowerCase(name));
                if (file != files.end()) {
                    rootItems.push_back(file->second);
                    soundItems.push_back(file->second);
                }
            }
        }
        // A trash folder that is not there is empty; one that cannot be read
        // is not, or the rows of every trashed sound would go.
        DWORD error = listing.Error();
        if (error != NO_ERROR && error != ERROR_PATH_NOT_FOUND) throw zel::CException(zel::SysErrorMessage(error));

        // For example, sounds with ids {3, 4, 7} before and {3, 7} found now leave gone = {4},
        // whose rows are deleted.
        std::set<int64_t> kept = DatabaseIds(soundItems), gone;
        for (int64_t id : DatabaseIds(soundItems_))
            if (!kept.count(id)) gone.insert(id);
        if (!gone.empty()) Require(CDataBase::DeleteContents(gone, errors, database));

        // Entries are kept only for names seen in the listing. The document is rewritten only when
        // some entry dropped, inside the same transaction as the deletes.
        for (const auto& entry : entries_)
            if (present.count(entry.first)) entries.insert(entry);
        if (entries.size() < entries_.size()) Require(SaveTrashCan(errors, false, database, EntryList(entries)));
        if (ownTransaction) {
            Require(database.CommitTransaction(errors));
            guard.active = false;
        }
    });
    if (!updated) return false;
    rootItems_ = rootItems;
    soundItems_ = soundItems;
    entries_ = entries;
    return true;
}

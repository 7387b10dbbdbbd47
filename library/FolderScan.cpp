/*
 * Walks a folder tree depth-first into content nodes, creating a list item for each file with a
 * listed extension and recording it in the shared item map. Each folder is listed completely
 * before its sub-folders are entered, so a listing error is known before any recursion.
 * ScanSoundFolder lowers the extensions and turns any exception into a failed progress with an
 * empty result.
 */
#include "FolderScan.h"

#include "DateTime.h"
#include "Error.h"
#include "FolderListing.h"
#include "SoundFileProperties.h"
#include "Text.h"

#include <exception>
#include <vector>

CString DescribeUnreadableFolders(const UnreadableFolders& folders)
{
    CString text;
    std::set<CString> named;
    for (const CUnreadableFolder& folder : folders) {
        // Entries whose folder key was already seen are skipped, so a folder reported twice
        // appears once, with the error of its first entry.
        if (!named.insert(zel::MakeFolderKey(folder.path)).second) continue;
        if (!text.IsEmpty()) text += L"\n\n";
        text += zel::RemovePathDelimiter(folder.path) + L"\n" + zel::SysErrorMessage(folder.error);
    }
    return text;
}

CString ContentFolderName(const zel::CPath& folder)
{
    CString trimmed = zel::RemovePathDelimiter(folder);
    CString name = zel::ExtractFileName(trimmed);
    // When the trimmed path has no last component, the whole trimmed path is the name.
    return name.IsEmpty() ? trimmed : name;
}

ContentNodePtr ScanContentFolder(const zel::CPath& folder, bool subFolder, const ExtensionSet& extensions,
                                 const IExtensionFilter& filter, const std::shared_ptr<CDataBase>& database,
                                 SoundRecordMap* catalogue, ListItemMap* items, UnreadableFolders* unreadable,
                                 IThreadProgress* progress)
{
    // Only the top call makes a CContentTopNode; ScanSoundFolder relies on that for its static
    // cast.
    ContentNodePtr node = subFolder ? std::make_shared<CContentNode>() : std::make_shared<CContentTopNode>();
    node->SetPath(folder);
    node->SetName(ContentFolderName(folder));
    node->SetTime(zel::NowText());

    std::vector<CString> subFolders;
    std::vector<CString> added;
    CFolderListing listing(folder);
    while (listing.Next()) {
        CString entry = listing.Name();
        if (listing.IsDirectory()) {
            if (listing.IsSubFolder()) {
                progress->SetStatusText(zel::Combine(folder, entry));
                subFolders.push_back(entry);
            }
        } else if (extensions.count(zel::LowerCase(zel::ExtractFileExt(entry)))) {
            CString full = zel::Combine(folder, entry);
            progress->SetStatusText(full);
            // A file already in the map, found by this or an earlier scan, is neither read again
            // nor counted in added, so undoing a sub-folder never removes another scan's items.
            if (!items->count(zel::LowerCase(full))) {
                ListItemPtr item = CreateListItemFromFile(full, filter);
                if (item && items->emplace(item->GetPathKey(), item).second) added.push_back(item->GetPathKey());
            }
        }
        // Checked after every entry, directories included; the abort unwinds through every
        // recursion level up to ScanSoundFolder.
        if (progress->IsCancelRequested()) throw zel::CAbort();
    }
    if (listing.Error() != NO_ERROR) {
        // A top folder that cannot be listed is no empty folder: an update
        // would otherwise drop the sounds of an unplugged drive.
        if (!subFolder)
            throw zel::CException(L"Failed to read folder: " + folder + L"\n" +
                                  zel::SysErrorMessage(listing.Error()));
        // A sub-folder is left out whole, also when only part of it was listed.
        for (const CString& key : added) items->erase(key);
        // added holds only this folder's own files, because sub-folders are scanned after this
        // check and nothing below it has been added yet.
        unreadable->push_back({folder, listing.Error()});
        return nullptr;
    }

    // A child that comes back empty could not be listed and is left out of the tree.
    for (const CString& entry : subFolders) {
        if (ContentNodePtr child = ScanContentFolder(zel::Combine(folder, entry), true, extensions, filter, database,
                                                     catalogue, items, unreadable, progress))
            node->AddChild(child);
    }
    return node;
}

std::shared_ptr<CContentTopNode> ScanSoundFolder(const zel::CPath& folder, const ExtensionSet& extensions,
                                                 const IExtensionFilter& filter,
                                                 const std::shared_ptr<CDataBase>& database,
                                                 SoundRecordMap* catalogue, ListItemMap* items,
                                                 UnreadableFolders* unreadable, IThreadProgress* progress)
{
    try {
        ExtensionSet lowered;
        for (const zel::CPath& extension : extensions) lowered.insert(zel::LowerCase(extension));
        return std::static_pointer_cast<CContentTopNode>(
            ScanContentFolder(folder, false, lowered, filter, database, catalogue, items, unreadable, progress));
    } catch (const zel::CAbort&) {
    } catch (const zel::CException& e) {
        progress->AddMessage(e.Message());
    } catch (const std::exception& e) {
        progress->AddMessage(CString(e.what()));
    } catch (...) {
        progress->AddMessage(L"An unexpected exception occurred.");
    }
    // Reached only through a catch, so a cancel also marks the progress failed, with no message.
    progress->SetFailed(true);
    return nullptr;
}

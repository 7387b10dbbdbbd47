// What the bookmark folder chooser needs of the application core: creating
// and renaming bookmark folders, which the core stores and reports on. The
// core implements it; tests use a fake.
#pragma once

#include "BookmarkNode.h"
#include "CString.h"

#include <memory>

class IBookmarkFolderServices {
public:
    // A new folder under parent, or empty after the core has shown why not.
    virtual std::shared_ptr<CBookmarkNode> NewBookmarkFolder(const std::shared_ptr<CBookmarkNode>& parent) = 0;
    // Gives the folder the name; on failure (shown by the core) it keeps its old one.
    virtual void RenameBookmarkFolder(const std::shared_ptr<CBookmarkNode>& folder, const CString& name) = 0;

protected:
    ~IBookmarkFolderServices() = default;
};

// The bookmark folder chooser's own tree: CBrowseBookNode mirrors one
// bookmark folder without touching it; CBrowseBookRootNode mirrors the
// bookmark root, always expanded, and can be neither renamed nor collapsed.
#pragma once

#include "BookmarkNode.h"
#include "FolderIcon.h"
#include "TreeNode.h"

#include <memory>

class CBrowseBookNode : public CTreeNode {
public:
    explicit CBrowseBookNode(const std::shared_ptr<CBookmarkNode>& folder) : m_folder(folder) { UpdateName(); }

    int GetImageIndex() const override { return FolderIcon::Image(FolderIcon::FOLDER, IsOpen()); }
    int GetMaskImageIndex() const override { return FolderIcon::Mask(FolderIcon::FOLDER, IsOpen()); }
    bool CanRename() const override { return true; }

    // The mirrored folder; empty once it no longer exists.
    std::shared_ptr<CBookmarkNode> GetBookmarkNode() const { return m_folder.lock(); }
    // Takes the folder's current name; a node whose folder is gone keeps its own.
    void UpdateName()
    {
        if (const auto folder = GetBookmarkNode()) SetName(folder->GetName());
    }

private:
    std::weak_ptr<CBookmarkNode> m_folder;
};

class CBrowseBookRootNode : public CBrowseBookNode {
public:
    explicit CBrowseBookRootNode(const std::shared_ptr<CBookmarkNode>& root) : CBrowseBookNode(root) { expanded = true; }

    bool CanRename() const override { return false; }
    bool IsCollapsible() const override { return false; }
};

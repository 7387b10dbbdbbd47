/*
 * Content folder nodes: their icons, a normalised path with its key, a deep copy and a lookup by
 * path key. Clone starts from the virtual CreateEmptyCopy, so a top node's copy keeps its class
 * and id, then copies path, name, time and kind and clones each content child.
 */
#include "ContentNode.h"

#include "FolderIcon.h"
#include "ListItem.h"
#include "Path.h"

// Subclasses change only ClosedIconIndex; the open state picks the image variant.
int CContentNode::GetImageIndex() const { return FolderIcon::Image(ClosedIconIndex(), IsOpen()); }
int CContentNode::GetMaskImageIndex() const { return FolderIcon::Mask(ClosedIconIndex(), IsOpen()); }
int CContentNode::ClosedIconIndex() const { return FolderIcon::FOLDER; }
int CContentTopNode::ClosedIconIndex() const { return FolderIcon::REGISTERED_FOLDER; }

void CContentNode::SetPath(const CString& path)
{
    path_ = zel::RemovePathDelimiter(path);
    // The key is made from the stored path, so a path with one trailing delimiter gets the same
    // key as one without.
    pathKey_ = MakePathKey(path_);
}

ContentNodePtr CContentNode::CreateEmptyCopy() const { return std::make_shared<CContentNode>(); }

ContentNodePtr CContentTopNode::CreateEmptyCopy() const
{
    auto copy = std::make_shared<CContentTopNode>();
    copy->id = id;
    return copy;
}

ContentNodePtr CContentNode::Clone() const
{
    // Children that are not content nodes are left out of the copy.
    ContentNodePtr copy = CreateEmptyCopy();
    copy->SetPath(path_);
    copy->SetName(GetName());
    copy->time_ = time_;
    copy->kind_ = kind_;
    for (const TreeNodePtr& child : GetChildren()) {
        if (auto content = std::dynamic_pointer_cast<CContentNode>(child)) copy->AddChild(content->Clone());
    }
    return copy;
}

ContentNodePtr FindContentNode(const CString& path, const TreeNodePtr& start)
{
    if (!start) return nullptr;
    const CString key = MakePathKey(path);
    // A start that is not a content node is not compared but its children are still searched.
    auto content = std::dynamic_pointer_cast<CContentNode>(start);
    if (content && content->GetPathKey() == key) return content;
    for (const TreeNodePtr& child : start->GetChildren()) {
        if (ContentNodePtr found = FindContentNode(path, child)) return found;
    }
    return nullptr;
}

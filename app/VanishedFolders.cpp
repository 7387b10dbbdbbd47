/*
 * Walks the content tree depth first and detaches each content folder node under prefix whose
 * directory is gone. A detached node takes its subtree along, so its children are never visited.
 */
#include "VanishedFolders.h"

#include "ContentNode.h"
#include "Path.h"
#include "Text.h"

#include <shlwapi.h>

void RemoveVanishedFolders(const TreeNodePtr& node, const CString& prefix)
{
    const auto folder = std::dynamic_pointer_cast<CContentNode>(node);
    // The delimiter is added before the compare, so with prefix "C:\Drums\" the key "C:\DrumsOld"
    // does not match.
    if (folder && zel::StartsWith(zel::AddPathDelimiter(folder->GetPathKey()), prefix) &&
        !::PathIsDirectoryW(folder->GetPath())) {
        node->RemoveFromParent();
        return;
    }
    // A copy: children detach themselves on the way.
    const TreeNodeVector children = node->GetChildren();
    for (const TreeNodePtr& child : children) RemoveVanishedFolders(child, prefix);
}

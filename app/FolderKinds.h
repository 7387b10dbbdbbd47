// The two kinds of folder a tree node can be, as the commands and the drag
// rules tell them apart (registered top folders and the bookmark root included).
#pragma once

#include "BookmarkNode.h"
#include "ContentNode.h"

inline bool IsContentFolder(const TreeNodePtr& node)
{
    return std::dynamic_pointer_cast<CContentNode>(node) != nullptr;
}

inline bool IsBookmarkFolder(const TreeNodePtr& node)
{
    return std::dynamic_pointer_cast<CBookmarkNode>(node) != nullptr;
}

// The trash can's node. It has no children: its entries are list items.
#pragma once

#include "TreeNode.h"

class CTrashCanRootNode : public CTreeNode {
public:
    CTrashCanRootNode() { SetName(L"TRASH CAN"); }
};

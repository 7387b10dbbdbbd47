// The root of the user's registered sound folders; named by the application
// core from the text table.
#pragma once

#include "TreeNode.h"

class CContentRootNode : public CTreeNode {};

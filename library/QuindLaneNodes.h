// The store's branch of the folder tree: a root and its link nodes, each
// holding the address of a page on the store's web server.
#pragma once

#include "TreeNode.h"

class CQuindLaneRootNode : public CTreeNode {};

class CQuindLaneLinkNode : public CTreeNode {
public:
    int GetImageIndex() const override { return imageIndex; }
    int GetMaskImageIndex() const override { return maskIndex; }
    // Link rows are indented like their root.
    int GetIndentOffset() const override { return -1; }

    void SetUrl(const CString& text) { url = text; }

    CString url;
    int imageIndex = -1;
    int maskIndex = -1;
};

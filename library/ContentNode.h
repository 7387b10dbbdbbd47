// Content folder nodes: CContentNode mirrors a folder on disk that holds the
// user's sounds; CContentTopNode is a registered sound folder.
#pragma once

#include "TreeNode.h"

class CContentNode;
using ContentNodePtr = std::shared_ptr<CContentNode>;

class CContentNode : public CTreeNode {
public:
    int GetImageIndex() const override;
    int GetMaskImageIndex() const override;
    bool CanRename() const override { return true; }

    CString GetPath() const { return path_; }
    // Stores the path without one trailing backslash and sets the path key.
    void SetPath(const CString& path);
    CString GetPathKey() const { return pathKey_; }
    CString GetTime() const { return time_; }
    void SetTime(const CString& time) { time_ = time; }
    // The store's product category: "10" samples, "20" sound effects,
    // "21" music; anything else is a general folder.
    CString GetKind() const { return kind_; }
    void SetKind(const CString& kind) { kind_ = kind; }

    // A new, parentless copy of the subtree of content nodes.
    ContentNodePtr Clone() const;

protected:
    virtual int ClosedIconIndex() const;

private:
    virtual ContentNodePtr CreateEmptyCopy() const;

    CString path_;
    CString pathKey_;
    CString time_;
    CString kind_;
};

class CContentTopNode : public CContentNode {
public:
    // Read from the content document; used only when old tables are converted.
    int id = -1;

protected:
    int ClosedIconIndex() const override;

private:
    ContentNodePtr CreateEmptyCopy() const override;
};

// The first content node in pre-order from start whose path key equals the
// key of path; other kinds are searched through but not compared.
ContentNodePtr FindContentNode(const CString& path, const TreeNodePtr& start);

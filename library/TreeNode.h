// CTreeNode: the base of every node of the folder tree. Parents own their
// children; children refer to their parent weakly, so dropping the last
// outside reference to a root frees the whole tree.
#pragma once

#include "CString.h"

#include <atomic>
#include <memory>
#include <vector>

class CTreeNode;
using TreeNodePtr = std::shared_ptr<CTreeNode>;
using TreeNodeVector = std::vector<TreeNodePtr>;

// A display flag that counts a change of its value as a change of the tree
// (CTreeNode::ChangeCount); it reads and assigns like a bool.
class CTreeNodeFlag {
public:
    CTreeNodeFlag(bool value) : value_(value) {}
    CTreeNodeFlag(const CTreeNodeFlag&) = default;
    CTreeNodeFlag& operator=(const CTreeNodeFlag& other) { return *this = other.value_; }
    CTreeNodeFlag& operator=(bool value);
    operator bool() const { return value_; }

private:
    bool value_;
};

class CTreeNode : public std::enable_shared_from_this<CTreeNode> {
public:
    CTreeNode() = default;
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;
    virtual ~CTreeNode();

    // Index of the node's icon and of its mask in the skin table; -1 for none.
    virtual int GetImageIndex() const { return -1; }
    virtual int GetMaskImageIndex() const { return -1; }
    // Levels added to the node's level when its row is indented.
    virtual int GetIndentOffset() const { return 0; }
    virtual bool CanRename() const { return false; }
    virtual bool CanSelect() const { return true; }
    virtual bool IsCollapsible() const { return true; }

    TreeNodePtr GetParent() const { return parent_.lock(); }
    TreeNodePtr GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    int GetChildCount() const { return static_cast<int>(children_.size()); }
    const TreeNodeVector& GetChildren() const { return children_; }

    const CString& GetName() const { return name_; }
    void SetName(const CString& name);
    CString GetIconFile() const { return iconFile_; }
    void SetIconFile(const CString& iconFile) { iconFile_ = iconFile; }

    // Appends child as the last child, moving it from its old parent. Ignored
    // for an empty child and for this node or one of its ancestors.
    void AddChild(const TreeNodePtr& child);
    void RemoveFromParent();
    // Sets the level of this node and of its whole subtree from the parent links.
    void UpdateLevel();
    // True when other is this node or one of its ancestors.
    bool IsInSubtreeOf(const TreeNodePtr& other) const;
    // True when candidate is a strict ancestor of node.
    static bool HasAncestor(const TreeNodePtr& candidate, const TreeNodePtr& node);
    TreeNodePtr GetRoot();
    TreeNodePtr GetPrevSibling() const;
    TreeNodePtr GetNextSibling() const;
    // Pre-order neighbours over the whole tree, regardless of visible and expanded.
    TreeNodePtr GetPrevious();
    TreeNodePtr GetNext();
    // Stable sort of the whole subtree's children by CompareNodeNames.
    void SortChildren();

    // Grows with every change, in any tree, of what a tree view's rows are
    // made of: children, names, levels, the visible and expanded flags. A
    // view keeps its rows while it stays the same. Nodes are built on the
    // scan's worker too, hence atomic.
    static unsigned long ChangeCount() { return changes_.load(std::memory_order_relaxed); }
    static void NoteChange() { changes_.fetch_add(1, std::memory_order_relaxed); }

    // Number of ancestors; written only by UpdateLevel.
    int level = 0;
    CTreeNodeFlag visible = true;
    bool selected = false;
    CTreeNodeFlag expanded = false;

protected:
    bool IsOpen() const { return expanded && !children_.empty(); }

private:
    bool HasStrictAncestor(const TreeNodePtr& candidate) const;
    int IndexInParent(const CTreeNode& parent) const;

    static std::atomic<unsigned long> changes_;

    std::weak_ptr<CTreeNode> parent_;
    TreeNodeVector children_;
    CString name_;
    CString iconFile_;
};

// Name order with A-Z folded to a-z and every other character by its code.
bool CompareNodeNames(const TreeNodePtr& a, const TreeNodePtr& b);

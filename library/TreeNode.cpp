/*
 * Implements the shared-ownership folder tree: child lists own their nodes, parent links are weak,
 * and every change to structure, names, levels or the display flags bumps one global counter that
 * views compare. Moves go through AddChild and RemoveFromParent, and both end in UpdateLevel, so
 * the levels below a moved node stay right. The navigation helpers walk the tree in pre-order.
 */
#include "TreeNode.h"

#include <algorithm>

std::atomic<unsigned long> CTreeNode::changes_{0};

CTreeNodeFlag& CTreeNodeFlag::operator=(bool value)
{
    // Assigning the value the flag already holds counts nothing, so setting expanded to true twice
    // adds one change.
    if (value != value_) {
        value_ = value;
        CTreeNode::NoteChange();
    }
    return *this;
}

CTreeNode::~CTreeNode()
{
    for (const TreeNodePtr& child : children_) {
        // The parent link is cleared explicitly so that a surviving child reads as a root at once;
        // its subtree's levels are then recomputed from 0.
        child->parent_.reset();
        // A child still owned elsewhere survives as a root.
        if (child.use_count() > 1) child->UpdateLevel();
    }
}

void CTreeNode::AddChild(const TreeNodePtr& child)
{
    // Refusing this node or an ancestor prevents a cycle, which would leave owners holding each
    // other and make the parent walks loop forever. This node must already be held by a
    // shared_ptr, as shared_from_this requires.
    if (!child || IsInSubtreeOf(child)) return;
    // Detaching first means the child is never listed under two parents.
    child->RemoveFromParent();
    child->parent_ = shared_from_this();
    children_.push_back(child);
    child->UpdateLevel();
}

void CTreeNode::RemoveFromParent()
{
    TreeNodePtr parent = GetParent();
    if (!parent) return;
    auto& siblings = parent->children_;
    // The local parent keeps the old parent alive while its vector is edited.
    siblings.erase(siblings.begin() + IndexInParent(*parent));
    parent_.reset();
    UpdateLevel();
}

void CTreeNode::SetName(const CString& name)
{
    name_ = name;
    NoteChange();
}

// Every change of a node's children ends here.
void CTreeNode::UpdateLevel()
{
    NoteChange();
    // The level is found by walking the parent links, so a grandchild of a root gets 2. Children
    // recurse, so the cost grows with subtree size times depth.
    level = 0;
    for (TreeNodePtr node = GetParent(); node; node = node->GetParent()) ++level;
    for (const TreeNodePtr& child : children_) child->UpdateLevel();
}

bool CTreeNode::IsInSubtreeOf(const TreeNodePtr& other) const
{
    if (!other) return false;
    return other.get() == this || HasStrictAncestor(other);
}

bool CTreeNode::HasAncestor(const TreeNodePtr& candidate, const TreeNodePtr& node)
{
    return node && node->HasStrictAncestor(candidate);
}

bool CTreeNode::HasStrictAncestor(const TreeNodePtr& candidate) const
{
    if (!candidate) return false;
    for (TreeNodePtr ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
        if (ancestor == candidate) return true;
    return false;
}

TreeNodePtr CTreeNode::GetRoot()
{
    TreeNodePtr node = shared_from_this();
    while (TreeNodePtr parent = node->GetParent()) node = parent;
    return node;
}

int CTreeNode::IndexInParent(const CTreeNode& parent) const
{
    const auto& siblings = parent.children_;
    auto found = std::find_if(siblings.begin(), siblings.end(), [this](const TreeNodePtr& n) { return n.get() == this; });
    // When this node is not among the children, the result equals their count.
    return static_cast<int>(found - siblings.begin());
}

TreeNodePtr CTreeNode::GetPrevSibling() const
{
    TreeNodePtr parent = GetParent();
    if (!parent) return nullptr;
    int index = IndexInParent(*parent);
    return index > 0 ? parent->children_[index - 1] : nullptr;
}

TreeNodePtr CTreeNode::GetNextSibling() const
{
    TreeNodePtr parent = GetParent();
    if (!parent) return nullptr;
    size_t index = static_cast<size_t>(IndexInParent(*parent)) + 1;
    return index < parent->children_.size() ? parent->children_[index] : nullptr;
}

TreeNodePtr CTreeNode::GetPrevious()
{
    // Pre-order predecessor: the deepest last descendant of the previous sibling, else the parent.
    // With root > A(A1, A2), B, the node before B is A2 and the one before A is root.
    TreeNodePtr node = GetPrevSibling();
    if (!node) return GetParent();
    while (!node->children_.empty()) node = node->children_.back();
    return node;
}

TreeNodePtr CTreeNode::GetNext()
{
    if (!children_.empty()) return children_.front();
    // With no children, climb from this node until some node has a next sibling. With root > A(A1,
    // A2), B, A2 leads to B, and B leads to null.
    for (TreeNodePtr node = shared_from_this(); node; node = node->GetParent()) {
        if (TreeNodePtr next = node->GetNextSibling()) return next;
    }
    return nullptr;
}

void CTreeNode::SortChildren()
{
    // The sort is stable, so equal names keep their order; each node counts one change even when
    // nothing moved.
    std::stable_sort(children_.begin(), children_.end(), CompareNodeNames);
    NoteChange();
    for (const TreeNodePtr& child : children_) child->SortChildren();
}

namespace {

wchar_t FoldAsciiLetter(wchar_t ch)
{
    // Only ASCII A-Z fold; every other character keeps its code.
    return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch - L'A' + L'a') : ch;
}

} // namespace

bool CompareNodeNames(const TreeNodePtr& a, const TreeNodePtr& b)
{
    const CString x = a->GetName();
    const CString y = b->GetName();
    // Compared character by character after folding, with a shorter prefix first. For example "_x"
    // sorts before "Ax", since '_' (0x5F) is below 'a' though above 'A'.
    return std::lexicographical_compare(x.str().begin(), x.str().end(), y.str().begin(), y.str().end(), [](wchar_t p, wchar_t q) {
        return FoldAsciiLetter(p) < FoldAsciiLetter(q);
    });
}

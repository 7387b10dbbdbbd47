// A tree view with a client edge on a ViewHost, showing a content tree:
//   Content (root)
//     Alpha (expanded)   Alpha1, Alpha2 (collapsed, with Alpha2a)
//     Hidden (invisible) HiddenChild
//     Gamma
// Rows with show root: Content, Alpha, Alpha1, Alpha2, Gamma.
#pragma once

#include "ContentNode.h"
#include "ContentRootNode.h"
#include "FakeViewServices.h"
#include "TreeView.h"
#include "ViewDrawing.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// Shared base for the tree input and paint tests. SetUp first builds the node tree and then
// creates the CTreeView window, with a client edge, across the whole host.
class TreeViewFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        BuildTree();
        RECT rect = {0, 0, hostWidth, hostHeight};
        ASSERT_TRUE(tree->Create(host.Window(), rect, nullptr, 0, WS_EX_CLIENTEDGE));
    }

    void BuildTree()
    {
        // Clearing the map lets a test rebuild a fresh tree for each case, and the input test does
        // so.
        nodes.clear();
        root = std::make_shared<CContentRootNode>();
        root->SetName(L"Content");
        root->expanded = true;
        Add(root, L"Alpha")->expanded = true;
        Add(Node(L"Alpha"), L"Alpha1");
        Add(Node(L"Alpha"), L"Alpha2");
        Add(Node(L"Alpha2"), L"Alpha2a");
        Add(root, L"Hidden")->visible = false;
        Add(Node(L"Hidden"), L"HiddenChild");
        Add(root, L"Gamma");
        // Called once the whole tree is built.
        root->UpdateLevel();
    }

    TreeNodePtr Add(const TreeNodePtr& parent, const wchar_t* name)
    {
        auto node = std::make_shared<CContentNode>();
        node->SetName(name);
        parent->AddChild(node);
        // Nodes are found by name, so names must be unique; the root is kept apart in `root`.
        nodes[name] = node;
        return node;
    }
    // "Content" maps to the root; any other name must have been added, or at() throws
    // std::out_of_range.
    TreeNodePtr Node(const CString& name) { return name == L"Content" ? root : nodes.at(name); }
    CString NameOf(const TreeNodePtr& node) const { return node ? node->GetName() : CString(); }

    std::vector<CString> Rows()
    {
        TreeNodeVector visible;
        // The names come back in the order GetVisibleNodes gives them.
        tree->GetVisibleNodes(visible);
        std::vector<CString> names;
        for (const TreeNodePtr& node : visible) names.push_back(node->GetName());
        return names;
    }

    // The name's extent in the tree's font.
    static SIZE NameSize(const CString& name)
    {
        // The icon title font is made and freed on each call, and the old font is selected back
        // before the DC is deleted.
        HFONT font = CreateIconTitleFont(false);
        HDC dc = ::CreateCompatibleDC(nullptr);
        const HGDIOBJ old = ::SelectObject(dc, font);
        SIZE size = {};
        ::GetTextExtentPoint32W(dc, name.GetString(), name.GetLength(), &size);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::DeleteObject(font);
        return size;
    }

    // Rows start 4 pixels down and are 20 pixels tall, so row 2 is centred at 4 + 40 + 10 = 54.
    static int RowCentre(int index) { return 4 + 20 * index + 10; }

    int hostWidth = 300;
    int hostHeight = 200;
    // hostWidth and hostHeight are declared above the host, so they are set before it is built.
    ViewHost host{hostWidth, hostHeight};
    FakeViewServices services;
    // The tree receives services, which is declared above it and so outlives it.
    std::shared_ptr<CTreeView> tree = std::make_shared<CTreeView>(services);
    TreeNodePtr root;
    std::map<CString, TreeNodePtr> nodes;
};

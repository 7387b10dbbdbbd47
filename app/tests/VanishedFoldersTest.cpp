/*
 * Checks that RemoveVanishedFolders drops only those nodes whose folder is missing on disk and
 * whose key starts with the given prefix. It does this by building a node tree over a temporary
 * folder in which some nodes have no directory.
 */
#include "VanishedFolders.h"

#include "ContentNode.h"
#include "ContentRootNode.h"
#include "NodeCollectors.h"
#include "Path.h"
#include "TempFolder.h"

#include "CStringPrint.h"

#include <gtest/gtest.h>

namespace {

TEST(RemoveVanishedFolders, DropsGoneFoldersBelowThePrefixOnly)
{
    TempFolder disk;
    // Only these three directories exist, so every other node added below stands for a vanished
    // folder.
    for (const wchar_t* folder : {L"A", L"A\\Kept", L"B"}) ASSERT_TRUE(::CreateDirectoryW(disk / folder, nullptr));
    auto root = std::make_shared<CContentRootNode>();
    auto add = [&](const TreeNodePtr& parent, const wchar_t* relative) {
        ContentNodePtr node = std::make_shared<CContentNode>();
        node->SetPath(disk / relative);
        node->SetName(zel::ExtractFileName(node->GetPath()));
        parent->AddChild(node);
        return node;
    };
    ContentNodePtr a = add(root, L"A");
    add(a, L"A\\Kept");
    ContentNodePtr gone = add(a, L"A\\Gone");
    add(gone, L"A\\Gone\\Deeper");
    add(a, L"A\\Gone2");
    // Gone as well, but not below the prefix.
    ContentNodePtr b = add(root, L"B");
    add(b, L"B\\Gone");

    RemoveVanishedFolders(root, zel::MakeFolderKey(disk / L"A\\Gone"));
    CString names;
    for (const ContentNodePtr& node : CollectContentNodes(root)) names += node->GetName() + L";";
    // "A\Gone2" does not begin with "a\gone\": it stays.
    EXPECT_EQ(CString(L"A;Kept;Gone2;B;Gone;"), names);
    // The removed node is detached from its parent, not only left out of the collection.
    EXPECT_FALSE(gone->GetParent());
}

} // namespace

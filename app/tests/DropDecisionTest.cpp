/*
 * Checks the drop decisions as plain functions of the nodes involved, with no windows.
 * ListDropOnTree and ListDropOnBar cover sounds dragged out of the list, whose source is the tree
 * node the list shows. ShellDropOnTree covers paths dragged in from another program.
 */
#include "DropDecision.h"

#include "BookmarkNode.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "TrashCanRootNode.h"

#include <gtest/gtest.h>

namespace {

struct Nodes {
    // Left null: a list that shows no tree node, as for search results, or a point with no target
    // under it.
    TreeNodePtr none;
    TreeNodePtr contentRoot = std::make_shared<CContentRootNode>();
    TreeNodePtr drums = std::make_shared<CContentTopNode>();
    TreeNodePtr loops = std::make_shared<CContentNode>();
    TreeNodePtr bookmarkRoot = std::make_shared<CBookmarkRootNode>();
    // Two bookmark folders with different ids, so a drop on the folder a sound came from can be
    // told from a drop on another one.
    TreeNodePtr favourites = std::make_shared<CBookmarkNode>(1);
    TreeNodePtr kicks = std::make_shared<CBookmarkNode>(2);
    TreeNodePtr trash = std::make_shared<CTrashCanRootNode>();
};

TEST(DropDecision, SoundsFromTheListOntoTheTree)
{
    const Nodes n;
    const struct {
        TreeNodePtr source, target;
        CDropEffect effect;
    } cases[] = {
        {n.drums, n.loops, DROP_MOVE},        {n.drums, n.drums, DROP_NONE},
        {n.drums, n.favourites, DROP_NONE},   {n.drums, n.contentRoot, DROP_NONE},
        {n.favourites, n.kicks, DROP_MOVE},   {n.favourites, n.bookmarkRoot, DROP_MOVE},
        {n.favourites, n.favourites, DROP_NONE}, {n.favourites, n.loops, DROP_NONE},
        {n.none, n.loops, DROP_MOVE},         {n.none, n.kicks, DROP_COPY},
        {n.none, n.trash, DROP_NONE},         {n.trash, n.loops, DROP_NONE},
        {n.contentRoot, n.loops, DROP_NONE},  {n.drums, n.none, DROP_NONE},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].effect, ListDropOnTree(cases[i].source, cases[i].target)) << i;
}

TEST(DropDecision, SoundsFromTheListOntoTheBar)
{
    const Nodes n;
    // The bar always copies, except onto the source folder, out of the trash, or where no folder
    // is hit.
    EXPECT_EQ(DROP_COPY, ListDropOnBar(n.drums, n.kicks));
    EXPECT_EQ(DROP_COPY, ListDropOnBar(n.none, n.kicks));
    EXPECT_EQ(DROP_COPY, ListDropOnBar(n.favourites, n.kicks));
    EXPECT_EQ(DROP_NONE, ListDropOnBar(n.kicks, n.kicks));
    EXPECT_EQ(DROP_NONE, ListDropOnBar(n.trash, n.kicks));
    EXPECT_EQ(DROP_NONE, ListDropOnBar(n.drums, n.none));
}

TEST(DropDecision, FilesFromAnotherProgramOntoTheTree)
{
    const struct {
        bool folders, sounds, copyOffered;
        CDropEffect effect;
    } cases[] = {
        {true, false, true, DROP_COPY},  {true, false, false, DROP_NONE}, {false, true, true, DROP_NONE},
        {true, true, true, DROP_NONE},   {false, false, true, DROP_NONE},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].effect, ShellDropOnTree(cases[i].folders, cases[i].sounds, cases[i].copyOffered)) << i;
}

} // namespace

/*
 * Checks IsPathBelow: a path counts only when it lies strictly inside the destination, has no
 * empty, dot or dot-dot parts, and doesn't end in a slash.
 */
#include "DirTree.h"

#include <gtest/gtest.h>

TEST(DirTreeTest, PathsStayBelowTheDestination)
{
    EXPECT_TRUE(IsPathBelow("/d/a/b.wav", "/d/"));
    EXPECT_FALSE(IsPathBelow("/d/", "/d/"));
    EXPECT_FALSE(IsPathBelow("/d/a/../../etc/x", "/d/"));
    EXPECT_FALSE(IsPathBelow("/d/a//b", "/d/"));
    EXPECT_FALSE(IsPathBelow("/dx/a", "/d/"));
    EXPECT_FALSE(IsPathBelow("/d/a/", "/d/"));
    EXPECT_FALSE(IsPathBelow("/d/./a", "/d/"));
}

/*
 * Checks symlink resolution through a chain of a relative link and an absolute link, ".." after a
 * link, a link to itself that must still end, and the purely textual fallback for a relative path.
 */
#include "FoundationPaths.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

TEST(FoundationPathsTest, SymlinkChainsResolve)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "a/b");
    std::filesystem::create_symlink("a/b", folder.path() / "rel");
    std::filesystem::create_symlink(folder.path() / "rel", folder.path() / "abs");
    EXPECT_EQ(folder / "a/b/x", nspath::PathByResolvingSymlinks(folder / "abs/x"));
    EXPECT_EQ(folder / "a", nspath::PathByResolvingSymlinks(folder / "abs/.."));
    std::filesystem::create_symlink("loop", folder.path() / "loop");
    EXPECT_FALSE(nspath::PathByResolvingSymlinks(folder / "loop/x").empty());
    EXPECT_EQ("a/b", nspath::PathByResolvingSymlinks("a/./b/"));
}

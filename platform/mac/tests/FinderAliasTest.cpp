/*
 * Checks that an alias is a symbolic link named after its target, that trailing slashes on the
 * target are ignored, that a taken name gets " 2", and that a missing target gives an empty
 * result.
 */
#include "FinderAlias.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

TEST(FinderAliasTest, AliasIsALinkWithAFreeName)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "Korvid.app");
    std::string first = finder::MakeAlias(folder / "Korvid.app/", folder.path().string());
    EXPECT_EQ(folder / "Korvid.app alias", first);
    EXPECT_EQ(folder.path() / "Korvid.app", std::filesystem::read_symlink(first));
    EXPECT_EQ(folder / "Korvid.app alias 2", finder::MakeAlias(folder / "Korvid.app", folder.path().string()));
    EXPECT_EQ("", finder::MakeAlias(folder / "missing", folder.path().string()));
}

/*
 * Checks the installer's CStrings table: Load fills it for a language key, Get and Set address
 * texts by group and id, and Texts exposes the groups for counting. The last test loads the shared
 * strings table that GetAlertTexts reads.
 */
#include "FormatString.h"
#include "Strings.h"
#include "support/ReferenceTexts.h"

#include <gtest/gtest.h>

TEST(CStringsTest, HoldsTheReferenceTextsOfBothLanguages)
{
    CStrings table;
    table.Load("en");
    // Compares with the extracted reference texts, each text and the total count.
    testtexts::ExpectSameTexts(testtexts::Reference("installer", "en"), table);
    table.Load("jp");
    testtexts::ExpectSameTexts(testtexts::Reference("installer", "jp"), table);
    EXPECT_EQ(CFString("jp"), table.Language());
}

TEST(CStringsTest, LoadingReplacesTheWholeTable)
{
    CStrings table;
    table.Load(LANG_JP);
    table.Set(STR_GROUP_WORDS, STR_ID_PRODUCT_NAME, "Pack");
    table.Load(LANG_EN);
    EXPECT_EQ(CFString(), table.Get(STR_GROUP_WORDS, STR_ID_PRODUCT_NAME));
    EXPECT_EQ(CFString("Yes"), table.Get(STR_GROUP_WORDS, STR_ID_YES));
    // Unknown keys, the empty key and upper-case JP each leave the table empty.
    for (const char* other : {"fr", "", "JP"}) {
        table.Load(other);
        EXPECT_TRUE(table.Texts().empty()) << other;
        EXPECT_EQ(CFString(), table.Get(STR_GROUP_MESSAGES, STR_ID_TITLE_ERROR));
    }
}

TEST(CStringsTest, LookupsOfMissingKeysAddNothing)
{
    CStrings table;
    table.Load(LANG_EN);
    // Read through a const reference, and the size check shows that lookups of a missing id or
    // group add no entry.
    const CStrings& reader = table;
    size_t groups = reader.Texts().size();
    EXPECT_EQ(CFString(), reader.Get(STR_GROUP_MESSAGES, 2));
    EXPECT_EQ(CFString(), reader.Get(42, 1));
    EXPECT_EQ(groups, reader.Texts().size());
    EXPECT_EQ(0u, reader.Texts().count(42));
}

TEST(CStringsTest, AbortHeadingTakesTheProductNameOnlyInJapanese)
{
    CStrings table;
    table.Load(LANG_EN);
    // The English text has no %s, so FormatString leaves it as it is; the Japanese one takes the
    // name.
    EXPECT_EQ(CFString("Installation is not completed."),
              FormatString(table.Get(STR_GROUP_COMPLETE, 6), "Pack"));
    table.Load(LANG_JP);
    EXPECT_EQ(CFString("『Pack』のインストールを中断しました。"), FormatString(table.Get(STR_GROUP_COMPLETE, 6), "Pack"));
}

TEST(CStringsTest, AlertWordsComeFromTheInstallersIds)
{
    strings.Load(LANG_EN);
    zel::AlertTexts words = zel::GetAlertTexts();
    EXPECT_EQ(CFString("Yes"), words.yes);
    EXPECT_EQ(CFString("No"), words.no);
    EXPECT_EQ(CFString("Error"), words.errorTitle);
    EXPECT_EQ(CFString("Confirmation"), words.confirmationTitle);
    // Empties the shared table again so later tests do not see English texts.
    strings.Load("");
}

/*
 * Checks the updater's zel::Strings table against the reference texts and its rules: an unknown
 * language key loads Japanese, Load replaces the previous table, and the shared zel::strings table
 * feeds GetAlertTexts.
 */
#include "Strings.h"
#include "support/ReferenceTexts.h"

#include <gtest/gtest.h>

TEST(UpdaterStringsTest, HoldsTheReferenceTextsOfBothLanguages)
{
    zel::Strings table;
    table.Load("en");
    testtexts::ExpectSameTexts(testtexts::Reference("updater", "en"), table);
    table.Load("jp");
    testtexts::ExpectSameTexts(testtexts::Reference("updater", "jp"), table);
}

TEST(UpdaterStringsTest, UnknownKeysGiveJapaneseAndLoadingReplaces)
{
    zel::Strings table;
    // English is loaded first each time, so a Japanese answer shows the unknown key replaced it.
    for (const char* key : {"fr", "", "EN"}) {
        table.Load("en");
        table.Load(key);
        EXPECT_EQ(CFString("はい"), table.Get(zel::STR_GROUP_WORDS, zel::STR_ID_YES)) << key;
    }
    table.Load(zel::LANG_EN);
    EXPECT_EQ(CFString("Yes"), table.Get(zel::STR_GROUP_WORDS, zel::STR_ID_YES));
    EXPECT_EQ(CFString(), table.Get(2, 9));
    // Group 2 exists, and the failed lookup of id 9 added nothing to it.
    EXPECT_EQ(0u, table.Texts().at(2).count(9));
}

TEST(UpdaterStringsTest, StatusMessageReadsTheSameInBothLanguages)
{
    zel::Strings table;
    table.Load(zel::LANG_EN);
    // Message 50 is formatted with 302 in each language, and both must read the same.
    CFString english = CFString::sprintf(table.Get(zel::STR_GROUP_MESSAGES, 50), 302);
    table.Load(zel::LANG_JP);
    EXPECT_EQ(english, CFString::sprintf(table.Get(zel::STR_GROUP_MESSAGES, 50), 302));
    EXPECT_EQ(CFString("自動更新に失敗しました。\nエラーコード: 302"), english);
}

TEST(UpdaterStringsTest, AlertWordsComeFromTheUpdatersIds)
{
    zel::strings.Load(zel::LANG_EN);
    zel::AlertTexts words = zel::GetAlertTexts();
    EXPECT_EQ(CFString("Yes"), words.yes);
    EXPECT_EQ(CFString("No"), words.no);
    EXPECT_EQ(CFString("Error"), words.errorTitle);
    EXPECT_EQ(CFString("Confirmation"), words.confirmationTitle);
}

/*
 * Tests CTextTable, a table of texts indexed first by category and then by id, filled by Load for
 * language 0 (English) or, for any other value, Japanese. Each load replaces the whole content,
 * including entries that a read of a missing key has inserted. The tests check key sets shared by
 * both languages, empty texts kept as real keys, characters kept as written, and the program-wide
 * instance texts.
 */
#include "CStringPrint.h"
#include "TextTable.h"

#include <gtest/gtest.h>

namespace {

// CountKeys and the key comparison cover only these categories.
const int CATEGORIES[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 99};

size_t CountKeys(CTextTable& table)
{
    size_t count = 0;
    // Reading an absent category gives an empty one, as the test of category 42 shows, so no
    // category here can make the count fail.
    for (int category : CATEGORIES) count += table[category].size();
    return count;
}

} // namespace

TEST(TextTableTest, EmptyAndEnglishBeforeFirstLoad)
{
    CTextTable table;
    EXPECT_EQ(0, table.language);
    EXPECT_EQ(CString(), table[99][11]);
}

TEST(TextTableTest, LanguageSwitchReplacesEveryText)
{
    CTextTable table;
    table.Load(0);
    EXPECT_EQ(0, table.language);
    EXPECT_EQ(CString(L"Failed to initialize the DirectSound."), table[99][11]);
    EXPECT_EQ(CString(L"BOOKMARK"), table[1][6]);
    EXPECT_EQ(CString(L"Bookmark"), table[1][8]);

    table.Load(1);
    EXPECT_EQ(1, table.language);
    EXPECT_EQ(CString(L"DirectSoundを初期化できませんでした。"), table[99][11]);
    EXPECT_EQ(CString(L"ブックマーク"), table[1][6]);
    // The two English ids hold differently cased texts, but in Japanese they share one text.
    EXPECT_EQ(table[1][6], table[1][8]);

    table.Load(0);
    EXPECT_EQ(CString(L"MY CONTENTS"), table[1][5]);
}

TEST(TextTableTest, AnyOtherLanguageLoadsJapanese)
{
    for (int language : {2, -1, 99}) {
        CTextTable table;
        table.Load(language);
        EXPECT_EQ(1, table.language) << language;
        EXPECT_EQ(CString(L"エラー"), table[99][0]) << language;
    }
}

TEST(TextTableTest, BothLanguagesHoldTheSameKeys)
{
    CTextTable english, japanese;
    english.Load(0);
    japanese.Load(1);
    // 281 is the English total over the listed categories; the next loop shows Japanese has the
    // same keys.
    EXPECT_EQ(281u, CountKeys(english));
    for (int category : CATEGORIES) {
        ASSERT_EQ(english[category].size(), japanese[category].size()) << category;
        auto j = japanese[category].begin();
        // Both categories are walked in step, so their ids must also come in the same order.
        for (const auto& [id, text] : english[category]) EXPECT_EQ(id, (j++)->first) << category;
    }
}

TEST(TextTableTest, EmptyTextsAreKeysOfTheTable)
{
    CTextTable table;
    table.Load(0);
    EXPECT_EQ(1u, table[3].count(0));
    EXPECT_EQ(1u, table[9].count(11));
    EXPECT_EQ(CString(), table[3][0]);
    EXPECT_EQ(CString(), table[9][11]);
    table.Load(1);
    EXPECT_EQ(CString(), table[3][0]);
    EXPECT_EQ(CString(L"例) 「スクラッチ ボイス ホーン」"), table[9][11]);
}

TEST(TextTableTest, LineFeedsQuotesAndTrailingBlanksAreKept)
{
    CTextTable table;
    table.Load(0);
    EXPECT_EQ(CString(L"Can not find the following file.\n%s"), table[99][35]);
    EXPECT_EQ(CString(L"\"The request failed because access was denied. \""), table[99][30]);
    EXPECT_EQ(CString(L"Delimit by space. ex) \"scratch voice horn\""), table[9][10]);
    table.Load(1);
    EXPECT_EQ(CString(L"ミリ秒 (0～3000)"), table[5][6]);
    EXPECT_EQ(CString(L"再生／停止"), table[13][10]);
}

TEST(TextTableTest, MissingKeyIsInsertedEmptyUntilTheNextLoad)
{
    CTextTable table;
    table.Load(0);
    EXPECT_EQ(0u, table[99].count(9));
    // Reading the missing id inserts it with an empty text, as the count on the next line shows.
    EXPECT_EQ(CString(), table[99][9]);
    EXPECT_EQ(1u, table[99].count(9));
    EXPECT_EQ(CString(), table[42][1]);
    // Reloading drops both the inserted id and the category 42 that was created only by reading.
    table.Load(0);
    EXPECT_EQ(0u, table[99].count(9));
    EXPECT_EQ(0u, table[42].size());
}

TEST(TextTableTest, ProgramTableIsOneSharedInstance)
{
    // texts is shared by the whole program, so other test files load the language they compare
    // against.
    texts.Load(0);
    EXPECT_EQ(CString(L"Error"), texts[99][0]);
    texts.Load(1);
    EXPECT_EQ(CString(L"エラー"), texts[99][0]);
}

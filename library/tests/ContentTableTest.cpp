/*
 * Tests the content table: SQL text built from the column list, insert and select of list items,
 * and the storing of empty user values as NULL. It also covers sound id checks, update, recovery
 * after a failed step, and deleting by id in chunks. The fixture's `Insert` prepares a new insert
 * statement for each call and writes the new row id back into the item's `databaseId`; `SelectAll`
 * reads every row back as items.
 */
#include "CStringPrint.h"
#include "ContentTable.h"
#include "DataBaseFixture.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<CString>;

// The file size is above the 32-bit range, so reading it back checks 64-bit storage. The sound id
// is set empty on purpose.
ListItemPtr MakeItem(const wchar_t* path)
{
    auto item = std::make_shared<CListItem>();
    item->SetPath(path);
    item->SetSoundId(L"");
    item->SetLastUpdate(L"2012-05-01 10:00:00");
    item->fileSize = 5000000000LL;
    item->fileDate = 130000000000000000LL;
    item->duration = 1.5;
    item->channels = 2;
    item->sampleRate = 44100;
    item->bits = 16;
    return item;
}

class ContentTableTest : public DataBaseFixture {
protected:
    // The id stays 0 if the insert fails; failures are expectations only, so the caller still gets
    // a value.
    int64_t Insert(const ListItemPtr& item)
    {
        zel::CError errors;
        auto insert = CDataBase::PrepareContentInsert(db, errors);
        EXPECT_TRUE(insert) << errors.GetText();
        int64_t id = 0;
        EXPECT_TRUE(InsertContentItem(&id, errors, db, item, *insert)) << errors.GetText();
        item->databaseId = id;
        return id;
    }

    ListItemVector SelectAll()
    {
        ListItemVector items;
        zel::CError errors;
        EXPECT_TRUE(CDataBase::SelectContents(db, items, errors)) << errors.GetText();
        return items;
    }
};

TEST_F(ContentTableTest, StatementsFollowTheColumnList)
{
    CString insert = MakeInsertSql(T_CONTENT, CONTENT_COLUMNS, 1, CONTENT_COLUMN_COUNT);
    EXPECT_EQ(0, insert.Find(L"INSERT INTO T_CONTENT (SND_PATH, SND_ID, LAST_UPDATE, FILE_SIZE"));
    CString marks = L"?";
    // The string already holds one mark, so the loop brings it to 45, one for each column bound
    // after ID.
    for (int i = 1; i < 45; ++i) marks += L", ?";
    EXPECT_EQ(CString(L"MUSIC_GENRE, MUSIC_INST) VALUES(") + marks + L")", insert.Mid(insert.Find(L"MUSIC_GENRE, ")));
    CString update = MakeUpdateSql(T_CONTENT, CONTENT_COLUMNS, 1, CONTENT_COLUMN_COUNT, L"ID");
    EXPECT_EQ(0, update.Find(L"UPDATE T_CONTENT SET SND_PATH=?, SND_ID=?"));
    // "MUSIC_INST=?" is 12 characters and " WHERE ID=?" is 11, which makes the 23 taken from the
    // end.
    EXPECT_EQ(CString(L"MUSIC_INST=? WHERE ID=?"), update.Right(23));
}

TEST_F(ContentTableTest, EmptyUserValuesAreNullAndReadBackEmpty)
{
    ListItemPtr item = MakeItem(L"D:\\Sounds\\kick.wav");
    int64_t first = Insert(item);
    ListItemPtr stereo = MakeItem(L"D:\\Sounds\\日本語の'音'.wav");
    stereo->SetStereoText(L"S");
    stereo->SetMemo(L"it's");
    stereo->tempo = 120.5;
    stereo->key = L"C#m";
    EXPECT_GT(Insert(stereo), first);

    // An empty stereo text is stored as NULL, while "S" is stored as written.
    EXPECT_EQ((Lines{L"<null>", L"S"}), Column(L"SELECT STEREO FROM T_CONTENT ORDER BY ID"));
    EXPECT_EQ((Lines{L"<null>", L"it''s"}), Column(L"SELECT MEMO FROM T_CONTENT ORDER BY ID"));
    // An empty sound id is stored as an empty string, not NULL.
    EXPECT_EQ((Lines{L"", L""}), Column(L"SELECT SND_ID FROM T_CONTENT ORDER BY ID"));
    // No sample group means the sample columns stay NULL.
    EXPECT_EQ((Lines{L"<null>", L"<null>"}), Column(L"SELECT SAMPLE_TEMPO FROM T_CONTENT ORDER BY ID"));
    // The first row's user columns are set to NULL by hand to check that the read side turns NULL
    // into zero or empty.
    Exec("UPDATE T_CONTENT SET TEMPO=NULL, KEY=NULL, GENRE=NULL, INST=NULL, TAG=NULL WHERE ID=1");

    ListItemVector items = SelectAll();
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(first, items[0]->databaseId);
    EXPECT_EQ(CString(L"D:\\Sounds\\kick.wav"), items[0]->GetPath());
    // The path key is the path in lower case.
    EXPECT_EQ(CString(L"d:\\sounds\\kick.wav"), items[0]->GetPathKey());
    EXPECT_EQ(5000000000LL, items[0]->fileSize);
    EXPECT_EQ(130000000000000000LL, items[0]->fileDate);
    EXPECT_EQ(1.5, items[0]->duration);
    EXPECT_EQ(44100, items[0]->sampleRate);
    EXPECT_EQ(0, items[0]->tempo);
    EXPECT_TRUE(items[0]->GetStereoText().IsEmpty());
    EXPECT_FALSE(items[0]->GetSampleParams() || items[0]->GetFXParams() || items[0]->GetMusicParams());
    EXPECT_EQ(CString(L"D:\\Sounds\\日本語の'音'.wav"), items[1]->GetPath());
    EXPECT_EQ(CString(L"S"), items[1]->GetStereoText());
    EXPECT_EQ(CString(L"it's"), items[1]->GetMemo());
    EXPECT_EQ(120.5, items[1]->tempo);
    EXPECT_EQ(CString(L"C#m"), items[1]->key);
}

TEST_F(ContentTableTest, SampleRecordStoresItsElevenColumnsOnly)
{
    ListItemPtr item = MakeItem(L"D:\\a.wav");
    auto sample = std::make_shared<CListItem::CSampleParams>();
    sample->sampleName = L"Kick's";
    sample->tempo = 128;
    item->SetSampleParams(sample);
    item->SetSoundId(L"AB12345678");
    Insert(item);
    // The name is stored with its quote doubled, and an unset sample text is stored empty. The FX
    // and music columns stay NULL because those groups are absent.
    EXPECT_EQ((Lines{L"Kick''s"}), Column(L"SELECT SAMPLE_SAMPLE_ME FROM T_CONTENT"));
    EXPECT_EQ((Lines{L""}), Column(L"SELECT SAMPLE_INST FROM T_CONTENT"));
    EXPECT_EQ((Lines{L"<null>"}), Column(L"SELECT FX_KEYWORD_E FROM T_CONTENT"));
    EXPECT_EQ((Lines{L"<null>"}), Column(L"SELECT MUSIC_TEMPO FROM T_CONTENT"));

    ListItemVector items = SelectAll();
    ASSERT_EQ(1u, items.size());
    ASSERT_TRUE(items[0]->GetSampleParams());
    EXPECT_EQ(CString(L"Kick's"), items[0]->GetSampleParams()->sampleName);
    EXPECT_EQ(128, items[0]->GetSampleParams()->tempo);
    EXPECT_FALSE(items[0]->GetFXParams());
    EXPECT_EQ(CString(L"AB12345678"), items[0]->GetSoundId());
}

// Only ids of exactly ten letters or digits are kept: 'AB12' is too short and 'AB1234567!' has a
// symbol. Lower case is accepted.
TEST_F(ContentTableTest, SoundIdOtherThanTenLettersOrDigitsReadsEmpty)
{
    Exec("INSERT INTO T_CONTENT (SND_PATH, SND_ID) VALUES('a', 'AB12'), ('b', 'AB1234567!'), ('c', 'ab12345678')");
    ListItemVector items = SelectAll();
    ASSERT_EQ(3u, items.size());
    EXPECT_TRUE(items[0]->GetSoundId().IsEmpty());
    EXPECT_TRUE(items[1]->GetSoundId().IsEmpty());
    EXPECT_EQ(CString(L"ab12345678"), items[2]->GetSoundId());
}

TEST_F(ContentTableTest, UpdateRewritesTheItemsRow)
{
    ListItemPtr item = MakeItem(L"D:\\a.wav");
    Insert(item);
    Insert(MakeItem(L"D:\\b.wav"));
    item->SetPath(L"D:\\moved\\a.wav");
    item->SetGenre(L"Rock 'n' Roll");
    zel::CError errors;
    auto update = CDataBase::PrepareContentUpdate(db, errors);
    ASSERT_TRUE(update) << errors.GetText();
    ASSERT_TRUE(UpdateContentItem(errors, db, item, *update)) << errors.GetText();
    // Only the row of the item's `databaseId` changes; the second row keeps its path.
    EXPECT_EQ((Lines{L"D:\\moved\\a.wav", L"D:\\b.wav"}), Column(L"SELECT SND_PATH FROM T_CONTENT ORDER BY ID"));
    EXPECT_EQ(CString(L"Rock 'n' Roll"), SelectAll()[0]->GetGenre());
}

TEST_F(ContentTableTest, FailedInsertLeavesTheStatementUsable)
{
    // The trigger aborts any insert whose path is 'bad', making the step fail with the message
    // 'refused'.
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON T_CONTENT WHEN NEW.SND_PATH='bad' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    zel::CError errors;
    auto insert = CDataBase::PrepareContentInsert(db, errors);
    ASSERT_TRUE(insert);
    EXPECT_FALSE(InsertContentItem(nullptr, errors, db, MakeItem(L"bad"), *insert));
    EXPECT_EQ((Lines{L"Failed to insert record.", L"refused"}), ErrorLines(errors));
    zel::CError more;
    // The same prepared statement has to accept the next row after a failed step.
    EXPECT_TRUE(InsertContentItem(nullptr, more, db, MakeItem(L"good"), *insert)) << more.GetText();
}

TEST_F(ContentTableTest, NullIdFailsTheSelectAfterTheRowsBeforeIt)
{
    // CREATE TABLE AS copies the columns without their constraints, which lets ID be NULL below.
    Exec("CREATE TABLE T_CONTENT_ROWS AS SELECT * FROM T_CONTENT");
    Exec("DROP TABLE T_CONTENT");
    Exec("CREATE TABLE T_CONTENT AS SELECT * FROM T_CONTENT_ROWS");
    Exec("INSERT INTO T_CONTENT (ID, SND_PATH) VALUES(1, 'a'), (NULL, 'b'), (3, 'c')");
    ListItemVector items;
    zel::CError errors;
    EXPECT_FALSE(CDataBase::SelectContents(db, items, errors));
    EXPECT_EQ((Lines{L"Failed to retrieve record.", L"An unexpected error occurred."}), ErrorLines(errors));
    // The row read before the NULL id stays in the vector.
    ASSERT_EQ(1u, items.size());
}

TEST_F(ContentTableTest, ReadErrorIsAFailureNotTheEnd)
{
    Insert(MakeItem(L"D:\\a.wav"));
    CDataBase other;
    zel::CError errors;
    // A second connection to the same file, so a lock taken by the fixture's connection blocks it.
    ASSERT_TRUE(other.Open(folder / L"korvid.db", errors));
    ListItemVector items;
    ASSERT_TRUE(CDataBase::SelectContents(other, items, errors));
    Exec("BEGIN EXCLUSIVE");
    items.clear();
    // The locked step has to count as a failure, not as the end of the rows.
    EXPECT_FALSE(CDataBase::SelectContents(other, items, errors));
    Exec("ROLLBACK");
    EXPECT_EQ((Lines{L"Failed to retrieve record.", L"database is locked"}), ErrorLines(errors));
}

TEST_F(ContentTableTest, DeleteContentsByIdsInChunks)
{
    zel::CError errors;
    // An empty id set succeeds without touching the table.
    EXPECT_TRUE(CDataBase::DeleteContents({}, errors, db));
    // One transaction around the 5000 inserts.
    ASSERT_TRUE(db.BeginTransaction(errors));
    auto insert = CDataBase::PrepareContentInsert(db, errors);
    std::set<int64_t> ids;
    for (int i = 0; i < 5000; ++i) {
        int64_t id = 0;
        ASSERT_TRUE(InsertContentItem(&id, errors, db, MakeItem(L"x"), *insert));
        // Every id except 2500 is deleted, so exactly one row must remain.
        if (id != 2500) ids.insert(id);
    }
    ASSERT_TRUE(db.CommitTransaction(errors));
    // The ids of one statement would take about 25 000 bytes, a chunk of them
    // about 10 000: a limit between the two refuses any unchunked delete.
    sqlite3_limit(db.GetHandle(), SQLITE_LIMIT_SQL_LENGTH, 16000);
    EXPECT_TRUE(CDataBase::DeleteContents(ids, errors, db)) << errors.GetText();
    EXPECT_EQ((Lines{L"2500"}), Column(L"SELECT ID FROM T_CONTENT"));
}

} // namespace

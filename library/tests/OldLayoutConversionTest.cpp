#include "CStringPrint.h"
#include "DataBaseFixture.h"
#include "OldBookmarkTables.h"
#include "OldContentTables.h"

#include <gtest/gtest.h>

#include <cstdlib>

using zel::CError;

namespace {

using Lines = std::vector<CString>;

// Where tools/oldlayout/make_old_db.py wrote its databases (Windows path),
// empty when the run has none.
CString OldLayoutFolder()
{
    const char* folder = std::getenv("KORVID_OLD_LAYOUTS");
    if (!folder || !*folder) return CString();
    CString path(folder);
    path.Replace(L'/', L'\\');
    return path;
}

// Each test converts its own copy of one of the tool's databases.
class OldLayoutTest : public DataBaseFixture {
protected:
    void SetUp() override
    {
        if (OldLayoutFolder().IsEmpty()) GTEST_SKIP() << "KORVID_OLD_LAYOUTS is not set";
    }

    void OpenCopy(const wchar_t* name)
    {
        CString copy = folder / L"korvid.db";
        ASSERT_TRUE(CopyFileW(OldLayoutFolder() + L"\\" + name, copy, FALSE)) << name;
        CError errors;
        ASSERT_TRUE(db.Open(copy, errors)) << errors.GetText();
    }

    // What the application's schema check does with a file that has none of
    // the current tables: one transaction that creates them and converts the
    // old content folders in tree order, then the old bookmark folders in
    // pre-order from the root (-1).
    bool ConvertAll(const std::vector<int>& contentFolders, const std::vector<int>& bookmarkFolders,
                    ContentIdMap& ids, CError& errors)
    {
        CTransactionGuard guard(db);
        if (!db.BeginTransaction(errors)) return false;
        guard.active = true;
        if (!CreateLibraryTables(db, errors)) return false;
        bool found = false;
        if (!CDataBase::FindOldContentTables(db, found, errors)) return false;
        if (found) {
            for (int id : contentFolders)
                if (!ConvertOldContentTables(errors, db, id, ids)) return false;
            for (int id : bookmarkFolders)
                if (!ConvertOldBookmarkTables(errors, db, id, ids)) return false;
        }
        if (!db.CommitTransaction(errors)) return false;
        guard.active = false;
        return true;
    }

    // T_CONTENT in row order: path, sound id, file size and date, duration,
    // channels, rate, bits, stereo, tempo, key, genre, instrument, memo, tag
    // as stored ("-" for NULL).
    Lines ContentRows()
    {
        const wchar_t* names[] = {L"SND_ID", L"FILE_SIZE", L"FILE_DATE", L"DURATION", L"CHANNELS", L"SAMPLERATE",
                                  L"SAMPLEBITS", L"STEREO", L"TEMPO", L"KEY", L"GENRE", L"INST", L"MEMO", L"TAG"};
        CString sql = L"SELECT SND_PATH";
        for (const wchar_t* name : names) sql += CString(L" || '|' || ifnull(") + name + L", '-')";
        Lines rows = Column(sql + L" FROM T_CONTENT ORDER BY ID");
        for (CString& row : rows) row.Replace(OldLayoutFolder(), L"<fixtures>");
        return rows;
    }

    // T_BOOKMARK in row order as "folder id|sound path".
    Lines BookmarkRows()
    {
        Lines rows = Column(L"SELECT FOLDER_ID || '|' || ifnull(SND_PATH, CONTENT_ID) FROM T_BOOKMARK "
                            L"LEFT JOIN T_CONTENT ON T_CONTENT.ID = CONTENT_ID ORDER BY T_BOOKMARK.ID");
        for (CString& row : rows) row.Replace(OldLayoutFolder(), L"<fixtures>");
        return rows;
    }

    // Converted rows take nothing but the old tables' values.
    CString RowsWithUpdateOrCatalogue()
    {
        CString sql = L"SELECT count(*) FROM T_CONTENT WHERE LAST_UPDATE IS NOT NULL";
        for (const CColumnDef& column : CATALOGUE_COLUMNS) sql += CString(L" OR ") + column.name + L" IS NOT NULL";
        return Column(sql)[0];
    }

    bool TableExists(const wchar_t* table)
    {
        bool exists = true;
        CError errors;
        EXPECT_TRUE(db.TableExists(table, exists, errors)) << errors.GetText();
        return exists;
    }
};

TEST_F(OldLayoutTest, NewerLayoutWithUserValuesAndSharedSound)
{
    OpenCopy(L"newer.db");
    CError errors;
    ContentIdMap ids;
    // Folder 7 has no old table; folder 1 has both layouts (the newer wins);
    // folder 3 only the older one.
    ASSERT_TRUE(ConvertAll({0, 1, 3, 7}, {-1, 0, 4}, ids, errors)) << errors.GetText();
    EXPECT_EQ((Lines{
                  // User values (stored under another letter case) replace the row's
                  // tempo, key, instrument and genre and add memo and tag; the sound id
                  // is taken as stored, so its doubled quote is doubled again.
                  L"D:\\Sounds\\Kick.wav|AB''''CDEFGH|1000|130000000000000000|1.5|2|44100|16|S|95.0|Am|Rock|Drums|it''s "
                  L"mine|tag1",
                  // NULL numbers read 0; "120 bpm" is no tempo; the later user row wins.
                  L"D:\\Sounds\\Snare.wav|-|0|0|0.0|0|0|0|-|-|-|-|Sn''are|second|-",
                  // The two path texts run together; empty texts stay NULL.
                  L"D:\\SoundsLoop.wav|-|5|6|0.25|1|22050|8|-|-|-|-|-|-|-",
                  // Folder 1 lists the same sound again: converted once, from folder 0.
                  L"D:\\Shared\\Pad.wav|SND_0001|7|8|3.0|2|48000|24|M|-3.0|F#|-|-|-|-",
                  L"E:\\More\\Hat.wav|ABCDE12345|11|12|0.5|2|96000|32|S|0.0|-|-|-|-|-",
                  // Older layout: the user's key "5" is no key code, the row's stereo
                  // code 1 is; the file does not exist, so no date.
                  L"C:\\Old\\Coded.wav|-|13|0|1.0|1|8000|8|S|-|5|-|-|-|-",
              }),
              ContentRows());
    EXPECT_EQ(CString(L"0"), RowsWithUpdateOrCatalogue());
    ASSERT_EQ(6u, ids.size());
    EXPECT_EQ(Column(L"SELECT ID FROM T_CONTENT WHERE SND_PATH='D:\\Shared\\Pad.wav'")[0],
              CString(std::to_wstring(ids.at(L"d:\\shared\\pad.wav")).c_str()));
    EXPECT_EQ((Lines{
                  // bookmark2_ (not bookmark) of the root; a sound never converted is dropped.
                  L"0|D:\\Sounds\\Kick.wav",
                  // Folder 0 has only the older bookmark0; its empty row is dropped.
                  L"1|C:\\Old\\Coded.wav",
                  // bookmark2_4, not bookmark4; a sound listed twice gives two rows.
                  L"5|D:\\Shared\\Pad.wav",
                  L"5|E:\\More\\Hat.wav",
                  L"5|D:\\Shared\\Pad.wav",
              }),
              BookmarkRows());
    EXPECT_EQ((Lines{L"4"}), Column(L"SELECT count(*) FROM contents2_0"));
}

TEST_F(OldLayoutTest, OlderLayoutCodesTemposAndFileDates)
{
    OpenCopy(L"older.db");
    CError errors;
    ContentIdMap ids;
    ASSERT_TRUE(ConvertAll({0}, {-1, 4}, ids, errors)) << errors.GetText();
    Lines rows = ContentRows();
    ASSERT_EQ(16u, rows.size());
    EXPECT_EQ((Lines{
                  // The file exists: its last-write time (2020-01-02 03:04:05 UTC).
                  L"<fixtures>\\sounds\\exists.wav|-|2000|132224078450000000|2.5|2|48000|24|S|128.0|-|House|Bass|-|-",
                  L"<fixtures>\\sounds\\deleted.wav|-|10|0|1.0|2|44100|16|2|-|A#|-|-|-|-",
                  // Memo and tag from userinfo, stored under the path in capitals.
                  L"<fixtures>\\sounds\\zero.wav|-|20|0|0.5|1|44100|16|M|98.5|C|-|-|it''s|t1",
                  L"<fixtures>\\sounds\\blank.wav|-|0|0|0.0|0|0|0|-|-|-|-|-|-|-",
              }),
              Lines(rows.begin(), rows.begin() + 4));

    struct {
        const wchar_t* code;
        const wchar_t* key;
    } keys[] = {{L"1", L"C#"}, {L"2", L"D"},  {L"3", L"D#"},  {L"4", L"E"},   {L"5", L"F"},  {L"6", L"F#"},
                {L"7", L"G"},  {L"8", L"G#"}, {L"9", L"A"},   {L"11", L"B"},  {L"12", L"12"}, {L"Am", L"Am"}};
    for (const auto& c : keys) {
        CString sql = CString(L"SELECT KEY FROM T_CONTENT WHERE SND_PATH LIKE '%\\key") + c.code + L".wav'";
        EXPECT_EQ((Lines{c.key}), Column(sql)) << c.code;
    }
    EXPECT_EQ((Lines{L"0|<fixtures>\\sounds\\zero.wav", L"5|<fixtures>\\sounds\\exists.wav",
                     L"5|<fixtures>\\sounds\\deleted.wav"}),
              BookmarkRows());
}

TEST(OldContentTablesTest, FindByNamePrefix)
{
    struct {
        const char* tables;
        bool found;
    } cases[] = {
        {"CREATE TABLE contents2_5(a); CREATE TABLE userinfo2(a)", true},
        {"CREATE TABLE contents12(a)", true},
        {"CREATE TABLE CONTENTS3(a)", true},
        {"CREATE TABLE content(a); CREATE TABLE bookmark2_(a); CREATE TABLE userinfo(a); CREATE VIEW contents1 AS "
         "SELECT 1",
         false},
    };
    for (const auto& c : cases) {
        TempFolder own;
        CDataBase database;
        CError errors;
        ASSERT_TRUE(database.Open(own / L"old.db", errors)) << errors.GetText();
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(database.GetHandle(), c.tables, nullptr, nullptr, nullptr)) << c.tables;
        bool found = !c.found;
        EXPECT_TRUE(CDataBase::FindOldContentTables(database, found, errors)) << errors.GetText();
        EXPECT_EQ(c.found, found) << c.tables;
    }
}

// Another connection's exclusive lock makes every read fail: the conversion
// must fail rather than find no old table and convert nothing.
TEST_F(OldLayoutTest, LockedDatabaseFailsEveryStep)
{
    OpenCopy(L"newer.db");
    CError errors;
    ASSERT_TRUE(CreateLibraryTables(db, errors)) << errors.GetText();
    CDataBase other;
    ASSERT_TRUE(other.Open(folder / L"korvid.db", errors)) << errors.GetText();
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other.GetHandle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr));

    bool found = false;
    EXPECT_FALSE(CDataBase::FindOldContentTables(db, found, errors));
    EXPECT_EQ((Lines{L"Error while finding the old content.", L"database is locked"}), ErrorLines(errors));
    errors.Clear();
    ContentIdMap ids;
    EXPECT_FALSE(ConvertOldContentTables(errors, db, 0, ids));
    EXPECT_EQ((Lines{L"Error while converting content table.", L"Error while finding table: userinfo2",
                     L"database is locked"}),
              ErrorLines(errors));
    errors.Clear();
    EXPECT_FALSE(ConvertOldBookmarkTables(errors, db, -1, {{L"d:\\sounds\\kick.wav", 1}}));
    EXPECT_EQ((Lines{L"Error while converting bookmark table.", L"Error while finding table: bookmark2_",
                     L"database is locked"}),
              ErrorLines(errors));

    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other.GetHandle(), "ROLLBACK", nullptr, nullptr, nullptr));
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ((Lines{L"0"}), Column(L"SELECT count(*) FROM T_CONTENT"));
}

// A table that fails part-way through its rows fails the whole conversion:
// nothing is committed, so the next start converts again.
TEST_F(OldLayoutTest, DamagedTableRollsBackAndStaysConvertible)
{
    OpenCopy(L"damaged.db");
    for (int run = 0; run < 2; ++run) {
        CError errors;
        ContentIdMap ids;
        EXPECT_FALSE(ConvertAll({0}, {-1}, ids, errors));
        EXPECT_EQ((Lines{L"Error while converting content table.", L"Error while converting content table.",
                         L"database disk image is malformed"}),
                  ErrorLines(errors));
        EXPECT_FALSE(ids.empty());
        EXPECT_FALSE(TableExists(T_XML));
        EXPECT_FALSE(TableExists(T_CONTENT));
    }
}

// A refused insert fails the row conversion and its caller, each adding its line.
TEST_F(OldLayoutTest, RefusedInsertsFail)
{
    OpenCopy(L"newer.db");
    CError errors;
    ASSERT_TRUE(CreateLibraryTables(db, errors)) << errors.GetText();
    Exec("CREATE TRIGGER refuse_content BEFORE INSERT ON T_CONTENT WHEN NEW.SND_PATH LIKE '%Snare%' "
         "BEGIN SELECT RAISE(ABORT, 'content refused'); END");
    Exec("CREATE TRIGGER refuse_bookmark BEFORE INSERT ON T_BOOKMARK BEGIN SELECT RAISE(ABORT, 'bookmark refused'); "
         "END");
    ContentIdMap ids;
    EXPECT_FALSE(ConvertOldContentTables(errors, db, 0, ids));
    EXPECT_EQ((Lines{L"Error while converting content table.", L"Error while converting content table.",
                     L"Failed to insert record.", L"content refused"}),
              ErrorLines(errors));
    EXPECT_EQ(1u, ids.size());
    errors.Clear();
    EXPECT_FALSE(ConvertOldBookmarkTables(errors, db, -1, ids));
    EXPECT_EQ((Lines{L"Error while converting bookmark table.", L"Error while converting bookmark table.",
                     L"Failed to insert record.", L"bookmark refused"}),
              ErrorLines(errors));
}

TEST(OldBookmarkTableNameTest, RootHasNoNumber)
{
    EXPECT_EQ(CString(L"bookmark2_"), MakeBookmark2TableName(-1));
    EXPECT_EQ(CString(L"bookmark"), MakeBookmarkTableName(-1));
    EXPECT_EQ(CString(L"bookmark2_4"), MakeBookmark2TableName(4));
    EXPECT_EQ(CString(L"bookmark0"), MakeBookmarkTableName(0));
}

} // namespace

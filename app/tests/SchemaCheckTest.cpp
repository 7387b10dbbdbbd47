/*
 * Tests UpdateLibrarySchema and HasCurrentSchema on a database file kept in a temporary folder
 * next to the data file Korvid.xml. The fixture either creates a file with a chosen mix of the
 * three library tables or copies a prebuilt old-layout database from the fixture folder. Check
 * opens the file, runs the update and closes it again. Query opens a new connection for every
 * read, so each assertion sees what reached the file. Refused updates are checked by comparing the
 * file's bytes before and after the call.
 */
#include "AppTestSupport.h"
#include "ComApartment.h"
#include "CStringPrint.h"
#include "FixtureFolder.h"
#include "SchemaCheck.h"
#include "TempFolder.h"
#include "TextTable.h"
#include "XmlStore.h"

#include <gtest/gtest.h>

#include <tuple>

using zel::CError;

namespace {

// Where tools/oldlayout/make_old_db.py wrote its databases.
CString OldLayoutFolder()
{
    // An empty path means the old-layout fixtures are not available; the conversion tests skip on
    // it.
    return FixtureFolder("KORVID_OLD_LAYOUTS");
}

using Lines = std::vector<CString>;

class SchemaCheckTest : public ::testing::Test {
protected:
    // Error texts are compared with English strings, so the English table is loaded before each
    // test.
    void SetUp() override { texts.Load(CTextTable::LANGUAGE_ENGLISH); }

    CString DataBasePath() const { return folder / L"Korvid.db"; }
    CString DataFilePath() const { return folder / L"Korvid.xml"; }

    // Creates the named tables in a new file and closes it.
    void MakeDataBase(bool xml, bool content, bool bookmark)
    {
        CDataBase database;
        CError errors;
        ASSERT_TRUE(database.Open(DataBasePath(), errors)) << errors.GetText();
        // With a flag false, the "!flag ||" short-circuits, so no table is created and the
        // expectation passes.
        EXPECT_TRUE(!xml || database.CreateTable(errors, T_XML, XML_COLUMNS, XML_COLUMN_COUNT));
        EXPECT_TRUE(!content || database.CreateTable(errors, T_CONTENT, CONTENT_COLUMNS, CONTENT_COLUMN_COUNT));
        EXPECT_TRUE(!bookmark || database.CreateTable(errors, T_BOOKMARK, BOOKMARK_COLUMNS, BOOKMARK_COLUMN_COUNT));
        ASSERT_TRUE(database.Close(errors)) << errors.GetText();
    }

    void CopyOldLayout(const wchar_t* name)
    {
        // FALSE lets the copy overwrite the file, so each loop case starts from a new copy of the
        // fixture.
        ASSERT_TRUE(CopyFileW(OldLayoutFolder() + L"\\" + name, DataBasePath(), FALSE)) << name;
    }

    // Opens the file, runs the check and closes the file again.
    bool Check(CError& errors, bool& firstRun)
    {
        CDataBase database;
        EXPECT_TRUE(database.Open(DataBasePath(), errors)) << errors.GetText();
        bool result = UpdateLibrarySchema(errors, database, firstRun, DataFilePath());
        // Close failures go to their own CError, so they are not added to the errors the caller
        // compares.
        CError closing;
        EXPECT_TRUE(database.Close(closing)) << closing.GetText();
        return result;
    }

    // The first column of every row of a query, as text.
    Lines Query(const wchar_t* sql)
    {
        CDataBase database;
        CError errors;
        EXPECT_TRUE(database.Open(DataBasePath(), errors)) << errors.GetText();
        Lines values;
        {
            // The statement lives in its own scope, so it is destroyed before the database is
            // closed.
            CSQLiteStmt statement(database.GetHandle());
            EXPECT_EQ(SQLITE_OK, statement.Prepare(sql));
            while (sqlite3_step(statement.Get()) == SQLITE_ROW) {
                auto text = static_cast<const wchar_t*>(sqlite3_column_text16(statement.Get(), 0));
                // A NULL column gives a null pointer; it is recorded as "<null>" so the row still
                // counts.
                values.push_back(text ? CString(text) : CString(L"<null>"));
            }
        }
        EXPECT_TRUE(database.Close(errors)) << errors.GetText();
        return values;
    }

    // The escaped underscore in LIKE matches only a literal "T_", so old tables such as
    // contents2_0 are not listed.
    Lines Tables() { return Query(L"SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'T\\_%' ESCAPE '\\' ORDER BY name"); }

    CString Document(const wchar_t* name)
    {
        Lines rows = Query(CString(L"SELECT XML FROM T_XML WHERE NAME='") + name + L"'");
        return rows.empty() ? CString(L"<none>") : rows[0];
    }

    ComApartment com;
    TempFolder folder;
};

// The five current tables, in the name order that Tables() returns.
const Lines ALL_TABLES = {L"T_BOOKMARK", L"T_CONTENT", L"T_SND_KORVID", L"T_SND_KORVID_WORK", L"T_XML"};

TEST_F(SchemaCheckTest, MissingFileIsCreatedWithAllTablesAsFirstRun)
{
    CError errors;
    bool firstRun = false;
    // With no file present, Open creates an empty one, and the check then builds all five tables,
    // reports a first run and leaves errors empty.
    ASSERT_TRUE(Check(errors, firstRun)) << errors.GetText();
    EXPECT_TRUE(firstRun);
    EXPECT_EQ(ALL_TABLES, Tables());
    EXPECT_EQ(L"", errors.GetText());
}

// The eight ways the three library tables can be present: all or none pass,
// every mixture is refused and leaves the file byte for byte as it was.
TEST_F(SchemaCheckTest, PresenceOfTheLibraryTables)
{
    // Exactly two cases are accepted: no tables at all, which is a first run, and all three
    // tables, which is not. The other six are refused with "Inconsistent data found.".
    const struct {
        bool xml, content, bookmark, accepted, firstRun;
    } cases[] = {
        {false, false, false, true, true}, {true, true, true, true, false},    {true, false, false, false, false},
        {true, true, false, false, false}, {true, false, true, false, false},  {false, true, false, false, false},
        {false, false, true, false, false}, {false, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "xml " << c.xml << " content " << c.content << " bookmark " << c.bookmark);
        // Each case starts from a new file; with all three flags false, the file is created but
        // holds no tables.
        DeleteFileW(DataBasePath());
        MakeDataBase(c.xml, c.content, c.bookmark);
        // The file's bytes are read after it is closed and before the check, to prove that a
        // refusal writes nothing.
        std::string before = ReadFileBytes(DataBasePath());
        CError errors;
        bool firstRun = false;
        EXPECT_EQ(c.accepted, Check(errors, firstRun));
        if (c.accepted) {
            EXPECT_EQ(c.firstRun, firstRun);
            EXPECT_EQ(ALL_TABLES, Tables());
        } else {
            EXPECT_EQ(L"Inconsistent data found.", errors.GetText());
            EXPECT_TRUE(before == ReadFileBytes(DataBasePath())) << "the refused file changed";
        }
    }
}

// Current only with all five tables; the question changes nothing.
TEST_F(SchemaCheckTest, CurrentSchemaNeedsEveryTable)
{
    // The answer starts as true, so a false result must come from HasCurrentSchema. The file's
    // bytes before and after the call show the question writes nothing.
    auto current = [this] {
        CDataBase database;
        CError errors;
        EXPECT_TRUE(database.Open(DataBasePath(), errors)) << errors.GetText();
        const std::string before = ReadFileBytes(DataBasePath());
        bool answer = true;
        EXPECT_TRUE(HasCurrentSchema(errors, database, answer)) << errors.GetText();
        EXPECT_TRUE(before == ReadFileBytes(DataBasePath())) << "the file changed";
        return answer;
    };
    // The file is new or empty here, so the schema is not current.
    EXPECT_FALSE(current());
    // Each round rebuilds all five tables, confirms they are current, then drops one table and
    // expects the answer to turn false.
    for (const CString& missing : ALL_TABLES) {
        SCOPED_TRACE(missing.GetString());
        DeleteFileW(DataBasePath());
        CError errors;
        bool firstRun = false;
        ASSERT_TRUE(Check(errors, firstRun)) << errors.GetText();
        EXPECT_TRUE(current());
        {
            CDataBase database;
            ASSERT_TRUE(database.Open(DataBasePath(), errors)) << errors.GetText();
            CSQLiteStmt drop(database.GetHandle());
            // The DROP runs on its own connection, whose scope ends before current() opens the
            // file again.
            drop.PrepareOrThrow(L"DROP TABLE " + missing);
            drop.StepDone();
        }
        EXPECT_FALSE(current());
    }
}

// The previous version's data file: two top folders (0 and 3, the second
// registered inside no other), bookmark folders 0 and 4 below the root, one
// trash entry.
const char* const OLD_DATA_FILE = R"(<?xml version="1.0" encoding="UTF-8"?>
<doc>
  <globals volume="0.5" loop="False" language="en"/>
  <contents>
    <content id="0" path="D:\Sounds" name="Sounds" time="2009-01-01 00:00:00">
      <content path="Drums" name="Drums" time="2009-01-01 00:00:00"/>
    </content>
    <content id="3" path="C:\Old" name="Old" time="2009-01-01 00:00:00"/>
    <content id="7" path="F:\Empty" name="Empty" time="2009-01-01 00:00:00"/>
  </contents>
  <bookmarks time="2009-01-01 00:00:00">
    <bookmark id="0" name="Zero" time="2009-01-01 00:00:00"/>
    <bookmark id="4" name="Four" time="2009-01-01 00:00:00"/>
  </bookmarks>
  <trashes>
    <item name="Kick.wav" path="D:\Sounds\Kick.wav"/>
  </trashes>
</doc>
)";

TEST_F(SchemaCheckTest, OldLayoutIsConvertedInOneTransaction)
{
    if (OldLayoutFolder().IsEmpty()) GTEST_SKIP() << "KORVID_OLD_LAYOUTS is not set";
    // A fixture database in the old layout, together with the old data file above, must be
    // converted and reported as a first run.
    CopyOldLayout(L"newer.db");
    folder.WriteFile(L"Korvid.xml", OLD_DATA_FILE);
    CError errors;
    bool firstRun = false;
    ASSERT_TRUE(Check(errors, firstRun)) << errors.GetText();
    EXPECT_TRUE(firstRun);

    // Old bookmark folder n becomes n + 1 and the root 0, in the tree and in
    // the rows; rows whose sound no content table held are dropped.
    EXPECT_EQ((Lines{L"0|D:\\Sounds\\Kick.wav", L"1|C:\\Old\\Coded.wav", L"5|D:\\Shared\\Pad.wav",
                     L"5|D:\\Shared\\Pad.wav"}),
              Query(L"SELECT FOLDER_ID || '|' || SND_PATH FROM T_BOOKMARK JOIN T_CONTENT ON T_CONTENT.ID = "
                    L"CONTENT_ID ORDER BY FOLDER_ID, SND_PATH"));
    // The content rows after the conversion, in path order.
    EXPECT_EQ((Lines{L"C:\\Old\\Coded.wav", L"D:\\Shared\\Pad.wav", L"D:\\SoundsLoop.wav", L"D:\\Sounds\\Kick.wav",
                     L"D:\\Sounds\\Snare.wav"}),
              Query(L"SELECT SND_PATH FROM T_CONTENT ORDER BY SND_PATH"));

    // One conversion time on every folder of both trees.
    CString content = Document(L"Content");
    CString bookmark = Document(L"Bookmark");
    // The first time attribute of the converted content document is taken as the reference. Every
    // time attribute in both documents must equal it, and none may keep the old stamp.
    int at = content.Find(L"time=\"");
    ASSERT_GE(at, 0) << content.GetString();
    CString time = content.Mid(at, 27);
    EXPECT_NE(L"time=\"2009-01-01 00:00:00\"", time);
    for (const CString& document : {content, bookmark}) {
        EXPECT_EQ(-1, document.Find(L"2009-01-01")) << document.GetString();
        int count = 0;
        // Each search starts one character after the last hit, so every time attribute is visited
        // once.
        for (int i = document.Find(L"time=\""); i >= 0; i = document.Find(L"time=\"", i + 1)) {
            EXPECT_EQ(time, document.Mid(i, 27));
            ++count;
        }
        // Each tree must carry at least three stamped folders.
        EXPECT_GE(count, 3);
    }
    // Old bookmark folders 0 and 4 keep their names under the shifted ids 1 and 5.
    EXPECT_NE(-1, bookmark.Find(L"<bookmark id=\"1\" name=\"Zero\"")) << bookmark.GetString();
    EXPECT_NE(-1, bookmark.Find(L"<bookmark id=\"5\" name=\"Four\"")) << bookmark.GetString();
    EXPECT_NE(-1, Document(L"TrashCan").Find(L"name=\"Kick.wav\" path=\"D:\\Sounds\\Kick.wav\""));

    // The old tables stay; the next start finds the current tables and converts nothing.
    EXPECT_EQ(Lines{L"1"}, Query(L"SELECT count(*) FROM sqlite_master WHERE name='contents2_0'"));
    firstRun = false;
    // A second check on the converted file finds the current tables and reports no first run.
    ASSERT_TRUE(Check(errors, firstRun)) << errors.GetText();
    EXPECT_FALSE(firstRun);
}

// A refused conversion leaves the file byte for byte as it was, so the next
// start tries again.
TEST_F(SchemaCheckTest, FailedConversionLeavesTheFileAsItWas)
{
    if (OldLayoutFolder().IsEmpty()) GTEST_SKIP() << "KORVID_OLD_LAYOUTS is not set";
    // newer.db without a data file fails with the missing-file message. damaged.db with the data
    // file fails while converting the content table.
    const struct {
        const wchar_t* database;
        bool dataFile;
        Lines lines;
    } cases[] = {
        {L"newer.db", false, {L"Error while updating database.", L"Can not find the following file.\nKorvid.xml"}},
        {L"damaged.db", true, {L"Error while updating database.", L"Error while converting content table."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        CopyOldLayout(c.database);
        // The data file is removed each round, so the first case never sees a data file left
        // behind by another case.
        DeleteFileW(DataFilePath());
        if (c.dataFile) folder.WriteFile(L"Korvid.xml", OLD_DATA_FILE);
        std::string before = ReadFileBytes(DataBasePath());
        CError errors;
        bool firstRun = false;
        EXPECT_FALSE(Check(errors, firstRun));
        CString text = errors.GetText();
        // Only the start of the error text is compared, so further lines after the expected ones
        // do not fail the case.
        EXPECT_EQ(JoinLines(c.lines), text.Left(JoinLines(c.lines).GetLength()));
        EXPECT_TRUE(before == ReadFileBytes(DataBasePath())) << "the refused file changed";
    }
}

} // namespace

/*
 * Tests `CDataBase` opening and closing, schema creation against a golden file, table lookup,
 * transactions and their guard, quote escaping, and binding and reading rows. It also defines
 * `ErrorLines`, which the other test files use to compare error lists. Tests that need tables use
 * `DataBaseFixture`, while the open and close tests make their own temp folder and database.
 */
#include "CStringPrint.h"
#include "DataBaseFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

using zel::CError;

// Splits the error text on each "\n\n", so "A\n\nB" gives {"A", "B"}. An empty text gives one
// empty line, which is how tests check that nothing was added.
std::vector<CString> ErrorLines(const CError& errors)
{
    std::vector<CString> lines;
    CString text = errors.GetText();
    int start = 0;
    for (;;) {
        int end = text.Find(L"\n\n", start);
        lines.push_back(text.Mid(start, (end < 0 ? text.GetLength() : end) - start));
        if (end < 0) break;
        // Skips both newline characters of the separator.
        start = end + 2;
    }
    return lines;
}

namespace {

using Lines = std::vector<CString>;

TEST(DataBaseOpenTest, SecondOpenIsRefusedAndFirstConnectionStays)
{
    TempFolder folder;
    CDataBase db;
    CError errors;
    ASSERT_TRUE(db.Open(folder / L"a.db", errors));
    // The opened file gets the hidden attribute.
    EXPECT_TRUE(GetFileAttributesW(folder / L"a.db") & FILE_ATTRIBUTE_HIDDEN);
    // A second open on an open object is refused, and the first connection must stay usable.
    EXPECT_FALSE(db.Open(folder / L"b.db", errors));
    EXPECT_EQ((Lines{L"Error while opeing database.", L"An internal logic error occurred."}), ErrorLines(errors));
    CError more;
    EXPECT_TRUE(db.CreateTable(more, T_XML, XML_COLUMNS, XML_COLUMN_COUNT)) << more.GetText();
}

TEST(DataBaseOpenTest, MissingFolderFailsWithSQLiteMessage)
{
    TempFolder folder;
    CDataBase db;
    CError errors;
    EXPECT_FALSE(db.Open(folder / L"missing\\a.db", errors));
    Lines lines = ErrorLines(errors);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(CString(L"Error while opeing database."), lines[0]);
    EXPECT_FALSE(lines[1].IsEmpty());
    // After a failed open the handle stays null.
    EXPECT_EQ(nullptr, db.GetHandle());
}

TEST(DataBaseCloseTest, AStatementStillAliveRefusesTheClose)
{
    TempFolder folder;
    CDataBase db;
    CError errors;
    ASSERT_TRUE(db.Open(folder / L"a.db", errors));
    {
        CSQLiteStmt statement(db.GetHandle());
        ASSERT_EQ(SQLITE_OK, statement.Prepare(L"SELECT 1"));
        // The live statement makes SQLite refuse the close, and the handle must stay set.
        EXPECT_FALSE(db.Close(errors));
        Lines lines = ErrorLines(errors);
        ASSERT_EQ(2u, lines.size());
        EXPECT_EQ(CString(L"Error while closing database."), lines[0]);
        EXPECT_NE(-1, lines[1].Find(L"unfinalized statements")) << lines[1].GetString();
        EXPECT_NE(nullptr, db.GetHandle());
    }
    CError more;
    EXPECT_TRUE(db.Close(more)) << more.GetText();
    EXPECT_EQ(nullptr, db.GetHandle());
    // Closing an already closed object still succeeds.
    EXPECT_TRUE(db.Close(more));
    // Closed means the file is free again.
    EXPECT_TRUE(DeleteFileW(folder / L"a.db"));
}

class SchemaTest : public DataBaseFixture {};

TEST_F(SchemaTest, NewDatabaseMatchesGoldenSchema)
{
    std::ifstream file(KORVID_SCHEMA_GOLDEN);
    ASSERT_TRUE(file) << KORVID_SCHEMA_GOLDEN;
    std::stringstream golden;
    golden << file.rdbuf();
    CString schema;
    // Each stored CREATE statement is joined with ";\n" in creation order to match the golden
    // text.
    for (const CString& sql : Column(L"SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid")) schema += sql + L";\n";
    EXPECT_EQ(CString(golden.str().c_str()), schema);
}

TEST_F(SchemaTest, TableExistsAndCreateOverExisting)
{
    Exec("INSERT INTO T_XML (NAME, XML) VALUES('Content', 'x')");
    CError errors;
    // Creating a table that already exists succeeds and keeps its rows.
    EXPECT_TRUE(db.CreateTable(errors, T_XML, XML_COLUMNS, XML_COLUMN_COUNT));
    EXPECT_EQ((Lines{L"x"}), Column(L"SELECT XML FROM T_XML"));
    bool exists = false;
    EXPECT_TRUE(db.TableExists(T_CONTENT, exists, errors));
    EXPECT_TRUE(exists);
    EXPECT_TRUE(db.TableExists(L"T_MISSING", exists, errors));
    EXPECT_FALSE(exists);
    // Successful calls add nothing, so the list is one empty line.
    EXPECT_EQ((Lines{L""}), ErrorLines(errors));
}

TEST_F(SchemaTest, TableExistsReportsAFailedQuery)
{
    CDataBase other;
    CError errors;
    ASSERT_TRUE(other.Open(folder / L"korvid.db", errors));
    bool exists = false;
    ASSERT_TRUE(other.TableExists(T_CONTENT, exists, errors));
    // A writer's exclusive lock makes the other connection's read step fail.
    Exec("BEGIN EXCLUSIVE");
    exists = true;
    EXPECT_FALSE(other.TableExists(T_CONTENT, exists, errors));
    Exec("ROLLBACK");
    Lines lines = ErrorLines(errors);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(CString(L"Error while finding table: T_CONTENT"), lines[0]);
    EXPECT_EQ(CString(L"database is locked"), lines[1]);
}

class TransactionTest : public DataBaseFixture {};

// A guard disarmed after commit keeps the row. One still armed at scope exit rolls back, both on
// normal exit and while an exception unwinds, so only "kept" remains.
TEST_F(TransactionTest, GuardCommitsWhenDisarmedAndRollsBackOtherwise)
{
    CError errors;
    {
        CTransactionGuard guard(db);
        ASSERT_TRUE(db.BeginTransaction(errors));
        guard.active = true;
        Exec("INSERT INTO T_XML (NAME, XML) VALUES('kept', '')");
        ASSERT_TRUE(db.CommitTransaction(errors));
        guard.active = false;
    }
    {
        CTransactionGuard guard(db);
        ASSERT_TRUE(db.BeginTransaction(errors));
        guard.active = true;
        Exec("INSERT INTO T_XML (NAME, XML) VALUES('dropped', '')");
    }
    auto throwing = [&] {
        CTransactionGuard guard(db);
        ASSERT_TRUE(db.BeginTransaction(errors));
        guard.active = true;
        Exec("INSERT INTO T_XML (NAME, XML) VALUES('thrown', '')");
        throw std::runtime_error("mid-way");
    };
    EXPECT_THROW(throwing(), std::runtime_error);
    EXPECT_EQ((Lines{L"kept"}), Column(L"SELECT NAME FROM T_XML"));
    EXPECT_EQ((Lines{L""}), ErrorLines(errors));
}

TEST_F(TransactionTest, FailuresCarryTheirContext)
{
    CError errors;
    // Both fail with no open transaction, and each adds two lines. The rollback's lines come first
    // although it failed second, so newer entries are placed ahead of older ones.
    EXPECT_FALSE(db.CommitTransaction(errors));
    EXPECT_FALSE(db.RollbackTransaction(errors));
    Lines lines = ErrorLines(errors);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(CString(L"Failed to rollback."), lines[0]);
    EXPECT_EQ(CString(L"Error while committing transaction."), lines[2]);
}

TEST(QuoteTest, EscapeAndUnescape)
{
    struct {
        const wchar_t* text;
        const wchar_t* escaped;
    } cases[] = {
        {L"", L""}, {L"plain", L"plain"}, {L"'", L"''"}, {L"it's", L"it''s"}, {L"a''b", L"a''''b"},
        {L"日本語'の'名前", L"日本語''の''名前"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CString(c.escaped), EscapeQuotes(c.text)) << c.text;
        EXPECT_EQ(CString(c.text), UnescapeQuotes(c.escaped)) << c.text;
    }
    // In "'''" the first pair becomes one quote and the lone quote left over is kept, giving "''".
    EXPECT_EQ(CString(L"''"), UnescapeQuotes(L"'''"));
    EXPECT_EQ(CString(L"a'b"), UnescapeQuotes(L"a'b"));
    CString target = L"old";
    // This overload replaces the target's old text.
    UnescapeQuotes(L"x''y", target);
    EXPECT_EQ(CString(L"x'y"), target);
}

class BindingTest : public DataBaseFixture {};

TEST_F(BindingTest, TextsAreStoredDoubledAndReadBackAsWritten)
{
    const wchar_t* values[] = {L"it's", L"two '' quotes", L"日本語の'メモ'", L""};
    CError errors;
    auto insert = PrepareReused(db, L"INSERT INTO T_XML (NAME, XML) VALUES(?, ?)", errors);
    ASSERT_TRUE(insert) << errors.GetText();
    int row = 0;
    for (const wchar_t* value : values) {
        // Each row resets the statement first, then binds its values in column order.
        insert->ResetForRow();
        CRowBinder bind(*insert);
        // Names "n0", "n1" and so on make ORDER BY NAME return the rows in insertion order.
        bind(boost::optional<CString>(CString(L"n") + CString(static_cast<wchar_t>(L'0' + row++))));
        bind(boost::optional<CString>(CString(value)));
        insert->StepDone();
    }
    EXPECT_EQ((Lines{L"it''s", L"two '''' quotes", L"日本語の''メモ''", L""}), Column(L"SELECT XML FROM T_XML ORDER BY NAME"));

    CSQLiteStmt select(db.GetHandle());
    // The NULL column checks that a NULL reads as an absent optional.
    select.PrepareOrThrow(L"SELECT XML, NULL FROM T_XML ORDER BY NAME");
    for (const wchar_t* value : values) {
        ASSERT_TRUE(select.NextRow());
        boost::optional<CString> text;
        boost::optional<CString> absent;
        CRowReader read(select);
        read(text);
        read(absent);
        ASSERT_TRUE(text);
        EXPECT_EQ(CString(value), *text);
        EXPECT_FALSE(absent);
    }
    EXPECT_FALSE(select.NextRow());
}

TEST_F(BindingTest, StepThatGivesARowWhereDoneIsRequiredFails)
{
    CSQLiteStmt statement(db.GetHandle());
    statement.PrepareOrThrow(L"SELECT 1");
    // A SELECT step gives a row where completion is required, so `StepDone` throws.
    EXPECT_THROW(statement.StepDone(), zel::CException);
}

} // namespace

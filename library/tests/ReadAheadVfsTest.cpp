// The library's file system with its read-ahead: the rows read through the
// buffer are the rows on disk, over many chunks, and what another connection
// writes between two transactions is seen.
#include "DataBase.h"
#include "ReadAheadVfs.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::wstring>;

// Row i's text: a length of every size up to two pages, so that rows lie
// across page ends and in overflow pages.
std::wstring RowText(int i, const wchar_t* prefix)
{
    return prefix + std::wstring(static_cast<size_t>(i * 37 % 4000), static_cast<wchar_t>(L'a' + i % 26)) +
           std::to_wstring(i);
}

class ReadAheadVfsTest : public ::testing::Test {
protected:
    CString Path() const { return folder / L"read-ahead.db"; }

    void Exec(CDataBase& database, const wchar_t* sql)
    {
        CSQLiteStmt statement(database.GetHandle());
        ASSERT_EQ(SQLITE_OK, statement.Prepare(sql)) << ConnectionMessage(database.GetHandle()).GetString();
        ASSERT_EQ(SQLITE_DONE, sqlite3_step(statement.Get())) << ConnectionMessage(database.GetHandle()).GetString();
    }

    // A table of count rows written through its own connection.
    Rows Write(int count, const wchar_t* prefix)
    {
        CDataBase writer;
        zel::CError errors;
        EXPECT_TRUE(writer.Open(Path(), errors)) << errors.GetText();
        Exec(writer, L"CREATE TABLE IF NOT EXISTS T(ID INTEGER PRIMARY KEY, TEXT)");
        Exec(writer, L"BEGIN");
        Exec(writer, L"DELETE FROM T");
        Rows rows;
        CSQLiteStmt insert(writer.GetHandle());
        EXPECT_EQ(SQLITE_OK, insert.Prepare(L"INSERT INTO T(ID, TEXT) VALUES(?, ?)"));
        for (int i = 0; i < count; ++i) {
            rows.push_back(RowText(i, prefix));
            sqlite3_reset(insert.Get());
            sqlite3_bind_int(insert.Get(), 1, i);
            sqlite3_bind_text16(insert.Get(), 2, rows.back().c_str(), -1, SQLITE_TRANSIENT);
            EXPECT_EQ(SQLITE_DONE, sqlite3_step(insert.Get()));
        }
        Exec(writer, L"COMMIT");
        return rows;
    }

    static Rows Read(CDataBase& database)
    {
        Rows rows;
        CSQLiteStmt select(database.GetHandle());
        EXPECT_EQ(SQLITE_OK, select.Prepare(L"SELECT TEXT FROM T ORDER BY ID"));
        while (sqlite3_step(select.Get()) == SQLITE_ROW)
            rows.emplace_back(static_cast<const wchar_t*>(sqlite3_column_text16(select.Get(), 0)));
        return rows;
    }

    TempFolder folder;
};

TEST_F(ReadAheadVfsTest, EveryDatabaseGoesThroughIt)
{
    ASSERT_TRUE(UseReadAheadVfs());
    EXPECT_STREQ("read-ahead", sqlite3_vfs_find(nullptr)->zName);
}

// About 8 MB in UTF-16: some thirty chunks.
TEST_F(ReadAheadVfsTest, RowsReadAheadAreTheRowsOnDisk)
{
    const Rows written = Write(2000, L"");
    CDataBase reader;
    zel::CError errors;
    ASSERT_TRUE(reader.Open(Path(), errors)) << errors.GetText();
    CReadAheadScope readAhead(reader.GetHandle());
    const Rows read = Read(reader);
    ASSERT_EQ(written.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i) ASSERT_EQ(written[i], read[i]) << "row " << i;
}

// A file smaller than one chunk: the whole file is in the buffer when the
// first read ends, and the next one starts with the header again.
TEST_F(ReadAheadVfsTest, WhatAnotherConnectionWritesBetweenTransactionsIsSeen)
{
    ASSERT_EQ(20u, Write(20, L"first ").size());
    CDataBase reader;
    zel::CError errors;
    ASSERT_TRUE(reader.Open(Path(), errors)) << errors.GetText();
    CReadAheadScope readAhead(reader.GetHandle());
    ASSERT_EQ(20u, Read(reader).size());
    const Rows written = Write(30, L"second ");
    const Rows read = Read(reader);
    ASSERT_EQ(written.size(), read.size());
    EXPECT_TRUE(written == read) << "rows of the first write were read again";
}

} // namespace

// A fresh database file with the library's five tables, in a temp folder.
#pragma once

#include "DataBase.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

class DataBaseFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        zel::CError errors;
        ASSERT_TRUE(db.Open(folder / L"korvid.db", errors)) << errors.GetText();
        ASSERT_TRUE(CreateLibraryTables(db, errors)) << errors.GetText();
    }

    static bool CreateLibraryTables(CDataBase& database, zel::CError& errors)
    {
        return database.CreateTable(errors, T_SND_KORVID, SOUND_COLUMNS, SOUND_COLUMN_COUNT) &&
               database.CreateTable(errors, T_SND_KORVID_WORK, SOUND_COLUMNS, SOUND_COLUMN_COUNT) &&
               database.CreateTable(errors, T_XML, XML_COLUMNS, XML_COLUMN_COUNT) &&
               database.CreateTable(errors, T_CONTENT, CONTENT_COLUMNS, CONTENT_COLUMN_COUNT) &&
               database.CreateTable(errors, T_BOOKMARK, BOOKMARK_COLUMNS, BOOKMARK_COLUMN_COUNT);
    }

    // Runs sql on the connection; the test fails when SQLite refuses it.
    void Exec(const char* sql)
    {
        char* message = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(db.GetHandle(), sql, nullptr, nullptr, &message)) << (message ? message : "");
        sqlite3_free(message);
    }

    // The first column of every row of a query, as text (NULL as "<null>").
    std::vector<CString> Column(const wchar_t* sql)
    {
        std::vector<CString> values;
        CSQLiteStmt statement(db.GetHandle());
        EXPECT_EQ(SQLITE_OK, statement.Prepare(sql)) << ConnectionMessage(db.GetHandle()).GetString();
        while (sqlite3_step(statement.Get()) == SQLITE_ROW) {
            auto text = static_cast<const wchar_t*>(sqlite3_column_text16(statement.Get(), 0));
            values.push_back(text ? CString(text) : CString(L"<null>"));
        }
        return values;
    }

    TempFolder folder;
    CDataBase db;
};

// The lines of an error list, in order.
std::vector<CString> ErrorLines(const zel::CError& errors);

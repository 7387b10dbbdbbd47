/*
 * Reads and writes a named document's text in T_XML through SQLite statements, binding names and
 * text as UTF-16 parameters.
 */
#include "XmlStore.h"

#include "StorageCatch.h"

// The document's text is bound as a parameter, stored exactly as an SQL
// literal with doubled quotes would store it, so files stay alike.
namespace {

void PrepareSelect(CSQLiteStmt& select, const CString& name)
{
    select.PrepareOrThrow(CString(L"SELECT * FROM ") + T_XML + L" WHERE NAME=?");
    // Length -1 makes SQLite read the name up to its terminator; SQLITE_TRANSIENT has SQLite copy
    // it before the call returns.
    if (sqlite3_bind_text16(select.Get(), 1, name.GetString(), -1, SQLITE_TRANSIENT) != SQLITE_OK)
        ThrowConnectionError(select.Connection());
}

void BindText(CSQLiteStmt& statement, int index, const CString& text)
{
    // An explicit byte length, characters times sizeof(wchar_t), stores the whole CString instead
    // of stopping at a terminator.
    if (sqlite3_bind_text16(statement.Get(), index, text.GetString(),
                            static_cast<int>(text.GetLength() * sizeof(wchar_t)), SQLITE_TRANSIENT) != SQLITE_OK)
        ThrowConnectionError(statement.Connection());
}

} // namespace

bool WriteXmlToDb(const CString& name, const CString& xml, CDataBase& database, zel::CError& errors)
{
    return RunStorageStep(errors, L"Error while writing XML to DB.", [&] {
        CSQLiteStmt statement(database.GetHandle());
        PrepareSelect(statement, name);
        // The select only tests for an existing row; the same statement object is then prepared
        // again with the write.
        bool exists = statement.NextRow();
        if (exists)
            statement.PrepareOrThrow(CString(L"UPDATE ") + T_XML + L" SET XML=?1 WHERE NAME=?2");
        else
            statement.PrepareOrThrow(CString(L"INSERT INTO ") + T_XML + L" (NAME, XML) VALUES(?2, ?1)");
        // The numbered parameters let both forms bind the text as 1 and the name as 2.
        BindText(statement, 1, xml);
        BindText(statement, 2, name);
        statement.StepDone();
    });
}

bool ReadXmlFromDb(CString& xml, zel::CError& errors, CDataBase& database, const CString& name)
{
    return RunStorageStep(errors, L"Error while reading XML from DB.", [&] {
        CSQLiteStmt select(database.GetHandle());
        PrepareSelect(select, name);
        // Every matching row is read and the last one with non-null text wins; the byte count is
        // divided by sizeof(wchar_t) to give characters.
        while (select.NextRow()) {
            auto text = static_cast<const wchar_t*>(sqlite3_column_text16(select.Get(), 1));
            if (text) xml = CString(text, sqlite3_column_bytes16(select.Get(), 1) / static_cast<int>(sizeof(wchar_t)));
        }
    });
}

/*
 * Implements CDataBase's connection lifetime, its transaction statements and its table checks,
 * plus the rollback guard and the quote-doubling helpers. Each fallible operation runs inside
 * RunStorageStep, which turns a thrown error into false with context lines; ThrowConnectionError
 * raises with the connection's message. Transactions are plain BEGIN/COMMIT/ROLLBACK executed on
 * the held handle, so Open must come first, and each BEGIN needs a COMMIT or, through
 * CTransactionGuard, a ROLLBACK.
 */
#include "DataBase.h"

#include "ReadAheadVfs.h"
#include "StorageCatch.h"

#include <new>

CDataBase::~CDataBase()
{
    // Nothing can report from here (an owner that must know calls Close): a
    // connection whose statements are still alive ends with the last of them.
    if (handle_) sqlite3_close_v2(handle_);
}

bool CDataBase::Open(const CString& path, zel::CError& errors)
{
    sqlite3* connection = nullptr;
    bool opened = RunStorageStep(errors, L"Error while opeing database.", [&] {
        // Refusing a second Open keeps the existing handle from being overwritten and left
        // unclosed.
        if (handle_) throw zel::CException(L"An internal logic error occurred.");
        // Without it, the connection reads page by page, only slower.
        UseReadAheadVfs();
        int result = sqlite3_open16(path.GetString(), &connection);
        // Failure statuses still come with a connection; only a missing one means SQLite could not
        // allocate it.
        if (!connection) throw std::bad_alloc();
        if (result != SQLITE_OK) ThrowConnectionError(connection);
        // Ownership moves to handle_ and the local is cleared, so the cleanup after the step
        // closes a connection only when opening failed.
        handle_ = connection;
        connection = nullptr;
        // This replaces the file's attributes with hidden alone; its result is not checked, so
        // Open succeeds even if it fails.
        SetFileAttributesW(path, FILE_ATTRIBUTE_HIDDEN);
    });
    if (connection) sqlite3_close(connection);
    return opened;
}

bool CDataBase::Close(zel::CError& errors)
{
    return RunStorageStep(errors, L"Error while closing database.", [&] {
        // When the close fails, the throw skips the next line, so handle_ keeps the still-open
        // connection.
        if (handle_ && sqlite3_close(handle_) != SQLITE_OK) ThrowConnectionError(handle_);
        handle_ = nullptr;
    });
}

namespace {

bool Execute(sqlite3* handle, const char* sql, const wchar_t* context, zel::CError& errors)
{
    return RunStorageStep(errors, context, [&] {
        // sqlite3_exec gets no callback and no error-message pointer; the reason comes from the
        // connection through ThrowConnectionError.
        if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ThrowConnectionError(handle);
    });
}

} // namespace

bool CDataBase::BeginTransaction(zel::CError& errors)
{
    return Execute(handle_, "BEGIN", L"Error while beginning transaction.", errors);
}

bool CDataBase::CommitTransaction(zel::CError& errors)
{
    return Execute(handle_, "COMMIT", L"Error while committing transaction.", errors);
}

bool CDataBase::RollbackTransaction(zel::CError& errors)
{
    return Execute(handle_, "ROLLBACK", L"Failed to rollback.", errors);
}

bool CDataBase::TableExists(const CString& table, bool& exists, zel::CError& errors)
{
    CString context = CString(L"Error while finding table: ") + table;
    return RunStorageStep(errors, context, [&] {
        CSQLiteStmt statement(handle_);
        statement.PrepareOrThrow(L"SELECT name FROM SQLITE_MASTER WHERE type='table' AND name=?");
        if (sqlite3_bind_text16(statement.Get(), 1, table.GetString(), -1, SQLITE_TRANSIENT) != SQLITE_OK)
            ThrowConnectionError(handle_);
        // The query filters by name, so any returned row means the table exists.
        exists = statement.NextRow();
    });
}

bool CDataBase::CreateTable(zel::CError& errors, const CString& table, const CColumnDef* columns, int count)
{
    CString context = CString(L"Error while creating table: ") + table;
    return RunStorageStep(errors, context, [&] {
        CString list;
        // Builds "name type" pairs joined by commas, e.g. {ID, INTEGER} and {PATH, TEXT} give "ID
        // INTEGER, PATH TEXT".
        for (int i = 0; i < count; ++i) {
            if (i > 0) list += L", ";
            list += columns[i].name;
            list += L' ';
            list += columns[i].type;
        }
        CSQLiteStmt statement(handle_);
        // With IF NOT EXISTS, an existing table is left exactly as it is, whatever columns it has.
        statement.PrepareOrThrow(CString(L"CREATE TABLE IF NOT EXISTS ") + table + L"(" + list + L")");
        statement.StepDone();
    });
}

CTransactionGuard::~CTransactionGuard()
{
    // A guard disarmed after commit, or never armed, does nothing.
    if (!active) return;
    zel::CError ignored;
    database_.RollbackTransaction(ignored);
}

CString EscapeQuotes(const CString& text)
{
    // Text without any quote is returned as it is, with no copy loop.
    if (text.Find(L'\'') < 0) return text;
    std::wstring result;
    result.reserve(text.str().size() + 8);
    for (wchar_t ch : text.str()) {
        result += ch;
        // Each quote is written twice: "it's" becomes "it''s".
        if (ch == L'\'') result += ch;
    }
    return CString(std::move(result));
}

void UnescapeQuotes(const CString& text, CString& result)
{
    if (text.Find(L'\'') < 0) {
        result = text;
        return;
    }
    const std::wstring& source = text.str();
    std::wstring target;
    target.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        target += source[i];
        // A doubled quote collapses to one, while a lone quote is kept: "it''s" gives "it's", and
        // "a'b" stays "a'b".
        if (source[i] == L'\'' && i + 1 < source.size() && source[i + 1] == L'\'') ++i;
    }
    result = CString(std::move(target));
}

CString UnescapeQuotes(const CString& text)
{
    CString result;
    UnescapeQuotes(text, result);
    return result;
}

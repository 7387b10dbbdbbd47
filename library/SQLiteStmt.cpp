/*
 * Wraps one sqlite3_stmt of a borrowed connection. Prepare and Finalize keep at most one live
 * statement. The step helpers turn every unexpected result into zel::CException with the
 * connection's message, read through ConnectionMessage and ThrowConnectionError.
 */
#include "SQLiteStmt.h"

#include "Error.h"

CString ConnectionMessage(sqlite3* connection)
{
    const char* message = sqlite3_errmsg(connection);
    // The first call only measures; the length counts the terminator, so "no such table" gives 14.
    int length = MultiByteToWideChar(CP_UTF8, 0, message, -1, nullptr, 0);
    // 1 or less means an empty message or a failed conversion; both give an empty text.
    if (length <= 1) return CString();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, message, -1, &wide[0], length);
    // Drops the terminator the conversion wrote, so CString does not hold it.
    wide.resize(static_cast<size_t>(length - 1));
    return CString(std::move(wide));
}

void ThrowConnectionError(sqlite3* connection, const wchar_t* prefix)
{
    CString text(prefix);
    text += ConnectionMessage(connection);
    throw zel::CException(text);
}

int CSQLiteStmt::Prepare(const CString& sql)
{
    // Any earlier statement is finalized first, so re-preparing never leaves it alive.
    Finalize();
    return sqlite3_prepare16_v2(connection_, sql.GetString(), -1, &statement_, nullptr);
}

void CSQLiteStmt::Finalize()
{
    if (statement_) sqlite3_finalize(statement_);
    // Cleared so that the destructor's Finalize after an explicit one does nothing.
    statement_ = nullptr;
}

void CSQLiteStmt::PrepareOrThrow(const CString& sql)
{
    if (Prepare(sql) != SQLITE_OK) ThrowConnectionError(connection_, L"Failed to prepare statement:");
}

void CSQLiteStmt::StepDone()
{
    if (sqlite3_step(statement_) == SQLITE_DONE) return;
    // The message is read before the reset, while it still describes the failed step.
    CString message = ConnectionMessage(connection_);
    // A failed step makes the next reset repeat the failure; reset now so a
    // reused statement can write its next row.
    sqlite3_reset(statement_);
    throw zel::CException(message);
}

bool CSQLiteStmt::NextRow()
{
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    ThrowConnectionError(connection_);
}

void CSQLiteStmt::ResetForRow()
{
    if (sqlite3_reset(statement_) != SQLITE_OK) ThrowConnectionError(connection_, L"Failed to reset statement:");
    // Clearing matters because the binder skips empty values: without it, a skipped parameter
    // would keep the previous row's value instead of NULL.
    if (sqlite3_clear_bindings(statement_) != SQLITE_OK) ThrowConnectionError(connection_, L"Failed to clear bindings:");
}

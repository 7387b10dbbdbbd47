// CSQLiteStmt: one prepared statement of a connection it does not own, and
// the small steps every table operation is made of. Failing steps raise
// zel::CException with the connection's message.
#pragma once

#include "CString.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>

class CSQLiteStmt {
public:
    explicit CSQLiteStmt(sqlite3* connection) : connection_(connection) {}
    ~CSQLiteStmt() { Finalize(); }
    CSQLiteStmt(const CSQLiteStmt&) = delete;
    CSQLiteStmt& operator=(const CSQLiteStmt&) = delete;

    // Finalizes the statement held so far, then prepares sql; SQLite's result code.
    int Prepare(const CString& sql);
    void Finalize();
    sqlite3_stmt* Get() const { return statement_; }
    sqlite3* Connection() const { return connection_; }

    // Prepare, raising "Failed to prepare statement:" and the message.
    void PrepareOrThrow(const CString& sql);
    // Steps once and requires the end of the statement.
    void StepDone();
    // True on a row, false at the end; any other result raises, so a failed
    // read is never taken for the end of the rows.
    bool NextRow();
    // Reset and clear bindings before a reused statement writes its next row.
    void ResetForRow();

private:
    sqlite3* connection_;
    sqlite3_stmt* statement_ = nullptr;
};

using SQLiteStmtPtr = std::shared_ptr<CSQLiteStmt>;

// The connection's last message as a wide text.
CString ConnectionMessage(sqlite3* connection);
[[noreturn]] void ThrowConnectionError(sqlite3* connection, const wchar_t* prefix = L"");

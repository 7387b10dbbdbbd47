/*
 * Moves optional values between C++ fields and SQLite statements. CRowBinder binds each value to
 * the next parameter, and CRowReader reads the next column. Both advance index_ for every value,
 * empty or not, so fields meet parameters and columns in call order. The free functions build
 * INSERT and UPDATE texts from column definitions, delete rows by id lists in batches, and prepare
 * statements for reuse.
 */
#include "DataBase.h"

#include "StorageCatch.h"

void CRowBinder::Check(int result)
{
    // The index advances before the check, so it has already moved on when the error is thrown.
    ++index_;
    if (result != SQLITE_OK) ThrowConnectionError(statement_.Connection());
}

void CRowBinder::operator()(const boost::optional<CString>& value)
{
    // An empty value leaves the parameter unbound, which SQLite reads as NULL once ResetForRow has
    // cleared the bindings.
    if (!value) return void(++index_);
    CString escaped = EscapeQuotes(*value);
    // SQLITE_TRANSIENT makes SQLite copy the text, needed because escaped is destroyed when this
    // call returns; −1 reads up to the terminator.
    Check(sqlite3_bind_text16(statement_.Get(), index_, escaped.GetString(), -1, SQLITE_TRANSIENT));
}

void CRowBinder::operator()(const boost::optional<int>& value)
{
    if (!value) return void(++index_);
    Check(sqlite3_bind_int(statement_.Get(), index_, *value));
}

void CRowBinder::operator()(const boost::optional<int64_t>& value)
{
    if (!value) return void(++index_);
    Check(sqlite3_bind_int64(statement_.Get(), index_, *value));
}

void CRowBinder::operator()(const boost::optional<double>& value)
{
    if (!value) return void(++index_);
    Check(sqlite3_bind_double(statement_.Get(), index_, *value));
}

bool CRowReader::IsNull() const
{
    return sqlite3_column_type(statement_.Get(), index_) == SQLITE_NULL;
}

void CRowReader::operator()(boost::optional<CString>& value)
{
    // A NULL column gives a null pointer, and value then keeps whatever it held before.
    auto text = static_cast<const wchar_t*>(sqlite3_column_text16(statement_.Get(), index_));
    if (text) {
        // The byte count divided by the two-byte wchar_t, excluding the terminator.
        int length = sqlite3_column_bytes16(statement_.Get(), index_) / static_cast<int>(sizeof(wchar_t));
        CString stored(text, length);
        // Most texts hold no quote: they are taken as they are, without a copy.
        if (stored.Find(L'\'') < 0)
            value = std::move(stored);
        else
            value = UnescapeQuotes(stored);
    }
    ++index_;
}

void CRowReader::operator()(boost::optional<int>& value)
{
    if (!IsNull()) value = sqlite3_column_int(statement_.Get(), index_);
    ++index_;
}

void CRowReader::operator()(boost::optional<int64_t>& value)
{
    if (!IsNull()) value = sqlite3_column_int64(statement_.Get(), index_);
    ++index_;
}

void CRowReader::operator()(boost::optional<double>& value)
{
    if (!IsNull()) value = sqlite3_column_double(statement_.Get(), index_);
    ++index_;
}

// Takes columns first up to count − 1. Example: columns a, b, c with first 1 and count 3 give
// "INSERT INTO t (b, c) VALUES(?, ?)".
CString MakeInsertSql(const wchar_t* table, const CColumnDef* columns, int first, int count)
{
    CString names;
    CString marks;
    for (int i = first; i < count; ++i) {
        if (i > first) names += L", ", marks += L", ";
        names += columns[i].name;
        marks += L"?";
    }
    return CString(L"INSERT INTO ") + table + L" (" + names + L") VALUES(" + marks + L")";
}

// Example: a, b, c with first 1, count 3 and key id give "UPDATE t SET b=?, c=? WHERE id=?", so
// the key's value binds last.
CString MakeUpdateSql(const wchar_t* table, const CColumnDef* columns, int first, int count, const wchar_t* key)
{
    CString list;
    for (int i = first; i < count; ++i) {
        if (i > first) list += L", ";
        list += columns[i].name;
        list += L"=?";
    }
    return CString(L"UPDATE ") + table + L" SET " + list + L" WHERE " + key + L"=?";
}

void DeleteByIdList(CDataBase& database, const CString& head, const wchar_t* tail, const std::vector<int64_t>& ids)
{
    // At most about 42 000 bytes per statement: far below SQLite's default
    // limit (1 000 000 000 bytes), and within a connection's limit lowered to
    // anything above that.
    const size_t chunk = 2000;
    // Example: 4 500 ids make three statements of 2 000, 2 000 and 500 ids. An empty list makes
    // none.
    for (size_t first = 0; first < ids.size(); first += chunk) {
        std::wstring sql = head.str();
        for (size_t i = first; i < ids.size() && i < first + chunk; ++i) {
            if (i > first) sql += L',';
            sql += std::to_wstring(ids[i]);
        }
        sql += tail;
        // A new statement per batch, finalized when it leaves scope; any failure throws before
        // later batches run.
        CSQLiteStmt statement(database.GetHandle());
        statement.PrepareOrThrow(sql);
        statement.StepDone();
    }
}

SQLiteStmtPtr PrepareReused(CDataBase& database, const CString& sql, zel::CError& errors)
{
    auto statement = std::make_shared<CSQLiteStmt>(database.GetHandle());
    // Null when RunStorageStep reports the preparing step as failed, leaving the failure in
    // errors.
    if (!RunStorageStep(errors, nullptr, [&] { statement->PrepareOrThrow(sql); })) return nullptr;
    return statement;
}

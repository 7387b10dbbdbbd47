/*
 * Turns a SQLite database into text that can be compared. Tables reads the table names from
 * sqlite_master in name order. DumpTable selects each table's rows in rowid order and writes one
 * INSERT line per row, and Value renders each column by its storage class. DumpDatabase joins the
 * tables, each under a "-- name" line, so a difference in names, row order, values or types shows
 * up in the string.
 */
#include "DatabaseDump.h"

#include "sqlite3.h"

#include <cstdio>
#include <vector>

namespace {

std::string Value(sqlite3_stmt* statement, int column)
{
    char number[64];
    // Branches on the storage class of this row's value, not on the column's declared type.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return "NULL";
    case SQLITE_INTEGER:
        std::snprintf(number, sizeof(number), "%lld", static_cast<long long>(sqlite3_column_int64(statement, column)));
        return number;
    case SQLITE_FLOAT:
        // %.17g keeps enough significant digits for a double to read back as the same value.
        std::snprintf(number, sizeof(number), "%.17g", sqlite3_column_double(statement, column));
        return number;
    // A blob becomes X'..' with two lower-case hex digits per byte: bytes 0x01 and 0xAB give
    // X'01ab', and an empty blob gives X''.
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
        std::string hex = "X'";
        for (int i = 0; i < sqlite3_column_bytes(statement, column); ++i) {
            std::snprintf(number, sizeof(number), "%02x", bytes[i]);
            hex += number;
        }
        return hex + "'";
    }
    default:
        // Text, the remaining class, goes in single quotes as it is stored.
        return "'" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))) + "'";
    }
}

std::vector<std::string> Tables(sqlite3* handle)
{
    std::vector<std::string> tables;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &statement,
                       nullptr);
    // If the prepare failed, the statement stays null, the loop is skipped and the list comes back
    // empty; finalizing a null statement does nothing.
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return tables;
}

} // namespace

std::string DumpTable(CDataBase& database, const char* table)
{
    std::string dump;
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT * FROM \"") + table + "\" ORDER BY rowid";
    // A table that cannot be prepared, such as one that does not exist, yields a single "cannot
    // read" line instead of rows.
    if (sqlite3_prepare_v2(database.GetHandle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return "cannot read " + std::string(table) + "\n";
    while (sqlite3_step(statement) == SQLITE_ROW) {
        dump += "INSERT INTO " + std::string(table) + " VALUES(";
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            dump += (column ? "," : "") + Value(statement, column);
        dump += ");\n";
    }
    sqlite3_finalize(statement);
    return dump;
}

std::string DumpDatabase(CDataBase& database)
{
    std::string dump;
    for (const std::string& table : Tables(database.GetHandle())) dump += "-- " + table + "\n" + DumpTable(database, table.c_str());
    return dump;
}

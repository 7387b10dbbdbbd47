// The whole database as text, as the sqlite3 program's .dump would tell it:
// the tables in name order with their rows in rowid order, every value with
// its type. Two dumps are equal exactly when the stored data is.
#pragma once

#include "DataBase.h"

#include <string>

std::string DumpDatabase(CDataBase& database);
// One table's rows only.
std::string DumpTable(CDataBase& database, const char* table);

// The database transaction of one command: begun when constructed, rolled
// back when the command leaves without committing. Failures throw the error
// list, which the command's handler shows.
#pragma once

#include "DataBase.h"

#include "Error.h"

class CCommandTransaction {
public:
    CCommandTransaction(CDataBase& database, zel::CError& errors) : database_(database), errors_(errors), guard_(database)
    {
        if (!database_.BeginTransaction(errors_)) throw errors_;
        guard_.active = true;
    }
    CCommandTransaction(const CCommandTransaction&) = delete;
    CCommandTransaction& operator=(const CCommandTransaction&) = delete;

    void Commit()
    {
        if (!database_.CommitTransaction(errors_)) throw errors_;
        guard_.active = false;
    }

private:
    CDataBase& database_;
    zel::CError& errors_;
    CTransactionGuard guard_;
};

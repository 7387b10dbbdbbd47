/*
 * Reads and writes T_SND_KORVID rows, the catalogue data of store sounds keyed by sound id. Insert
 * and update statements are prepared once and reused: each write resets the statement, binds
 * values in column order and steps it. The insert binds every column starting with SND_ID, while
 * the update binds from the second column on and puts SND_ID last for the row match.
 * MergeSoundRecord keeps an in-memory map in step with the table, writing only new ids or newer
 * LAST_UPDATE values.
 */
#include "CatalogueTable.h"

#include "StorageCatch.h"

SQLiteStmtPtr CDataBase::PrepareSoundInsert(CDataBase& database, zel::CError& errors)
{
    // Columns from index 0 on, so SND_ID is part of the insert.
    return PrepareReused(database, MakeInsertSql(T_SND_KORVID, SOUND_COLUMNS, 0, SOUND_COLUMN_COUNT), errors);
}

SQLiteStmtPtr CDataBase::PrepareSoundUpdate(CDataBase& database, zel::CError& errors)
{
    // SET covers columns from index 1 and the match uses column 0, so the update binds SND_ID
    // last.
    return PrepareReused(database,
                         MakeUpdateSql(T_SND_KORVID, SOUND_COLUMNS, 1, SOUND_COLUMN_COUNT, SOUND_COLUMNS[0].name),
                         errors);
}

bool InsertSoundRecord(CDataBase::CSoundRecord& record, CSQLiteStmt& insert, CDataBase& database,
                       zel::CError& errors)
{
    return RunStorageStep(errors, L"Failed to insert record.", [&] {
        insert.ResetForRow();
        // Bind order must follow SOUND_COLUMNS: SND_ID, LAST_UPDATE, then the catalogue fields.
        CRowBinder bind(insert);
        bind(record.sndId);
        bind(record.lastUpdate);
        record.VisitCatalogue(bind);
        insert.StepDone();
    });
}

bool UpdateSoundRecord(CDataBase::CSoundRecord& record, CSQLiteStmt& update, CDataBase& database,
                       zel::CError& errors)
{
    return RunStorageStep(errors, L"Failed to update record.", [&] {
        update.ResetForRow();
        CRowBinder bind(update);
        bind(record.lastUpdate);
        record.VisitCatalogue(bind);
        // A record without sndId throws before the step, so no row is written.
        if (!record.sndId) throw zel::CException(L"An internal logic error occurred.");
        bind(record.sndId);
        update.StepDone();
    });
}

bool ReadSoundRow(zel::CError& errors, CSQLiteStmt& statement, CDataBase::CSoundRecord& record)
{
    return RunStorageStep(errors, nullptr, [&] {
        // Reads go into a fresh record, so the caller's record is left as it was when a read
        // throws.
        CDataBase::CSoundRecord fresh;
        CRowReader read(statement);
        read(fresh.sndId);
        read(fresh.lastUpdate);
        fresh.VisitCatalogue(read);
        record = fresh;
    });
}

bool CDataBase::SelectSoundRecords(SoundRecordMap& records, zel::CError& errors, CDataBase& database,
                                   const CString& table)
{
    return RunStorageStep(errors, L"Failed to retrieve record.", [&] {
        CSQLiteStmt select(database.GetHandle());
        // SELECT * relies on the table's column order matching the read order; table names which
        // table is read.
        select.PrepareOrThrow(CString(L"SELECT * FROM ") + table);
        while (select.NextRow()) {
            CSoundRecord record;
            Require(ReadSoundRow(errors, select, record));
            // Rows with a null SND_ID are skipped, and on a repeated id emplace keeps the first
            // row.
            if (record.sndId) records.emplace(*record.sndId, record);
        }
    });
}

bool MergeSoundRecord(SoundRecordMap& records, const CString& soundId, const CDataBase::CSoundRecord& record,
                      CSQLiteStmt& insert, CSQLiteStmt& update, CDataBase& database, zel::CError& errors)
{
    // The writers take the record by non-const reference, so they get a copy; the map stores the
    // caller's record.
    CDataBase::CSoundRecord written = record;
    auto found = records.find(soundId);
    if (found == records.end()) {
        if (!InsertSoundRecord(written, insert, database, errors)) return false;
        // The map changes only after the write succeeded, so a failed write leaves it matching the
        // table.
        records.emplace(soundId, record);
        return true;
    }
    CString stored = found->second.lastUpdate.value_or(CString());
    CString incoming = record.lastUpdate.value_or(CString());
    // Texts compare lexically: equal stamps write nothing, while a stored absent stamp, read as
    // "", loses to any non-empty incoming one.
    if (stored.Compare(incoming) >= 0) return true;
    if (!UpdateSoundRecord(written, update, database, errors)) return false;
    found->second = record;
    return true;
}

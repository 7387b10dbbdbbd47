/*
 * Fills stored from T_SND_KORVID, prepares the insert and update statements once, then passes each
 * scanned record with both statements to MergeSoundRecord; any failing step throws the collected
 * error list.
 */
#include "CatalogueMerge.h"

#include "CatalogueTable.h"

void MergeScannedCatalogue(const SoundRecordMap& scanned, SoundRecordMap& stored, CDataBase& database)
{
    zel::CError errors;
    if (!CDataBase::SelectSoundRecords(stored, errors, database, T_SND_KORVID)) throw errors;
    SQLiteStmtPtr insert = CDataBase::PrepareSoundInsert(database, errors);
    if (!insert) throw errors;
    SQLiteStmtPtr update = CDataBase::PrepareSoundUpdate(database, errors);
    if (!update) throw errors;
    for (const auto& record : scanned)
        if (!MergeSoundRecord(stored, record.first, record.second, *insert, *update, database, errors)) throw errors;
}

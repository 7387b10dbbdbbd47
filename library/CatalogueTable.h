// T_SND_KORVID: the store's catalogue data of every store sound, by sound id.
#pragma once

#include "DataBase.h"

bool InsertSoundRecord(CDataBase::CSoundRecord& record, CSQLiteStmt& insert, CDataBase& database,
                       zel::CError& errors);
// Rewrites the row whose SND_ID is the record's.
bool UpdateSoundRecord(CDataBase::CSoundRecord& record, CSQLiteStmt& update, CDataBase& database,
                       zel::CError& errors);
bool ReadSoundRow(zel::CError& errors, CSQLiteStmt& statement, CDataBase::CSoundRecord& record);
// Merges one record that came with a scan: added when the id is new, rewritten
// only when its LAST_UPDATE sorts strictly after the stored one (absent = "").
bool MergeSoundRecord(SoundRecordMap& records, const CString& soundId, const CDataBase::CSoundRecord& record,
                      CSQLiteStmt& insert, CSQLiteStmt& update, CDataBase& database, zel::CError& errors);

// The store's catalogue records that came with a scan, merged into T_SND_KORVID.
#pragma once

#include "DataBase.h"

// Reads every stored record into stored, then adds each scanned record of a
// new sound id and rewrites a stored one only when the scanned LAST_UPDATE
// is greater. Throws the error list on any failure.
void MergeScannedCatalogue(const SoundRecordMap& scanned, SoundRecordMap& stored, CDataBase& database);

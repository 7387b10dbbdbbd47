// The store's catalogue data between a database record and a list item's
// sample, sound-effect and music records.
#pragma once

#include "DataBase.h"
#include "ListItem.h"

// Replaces the item's three records by those made from the record: a group
// with no present field leaves the item without a record of that kind.
void ApplySoundRecord(const CDataBase::CCatalogueRecord& record, CListItem& item);
// Every field of each record the item holds; the other groups stay absent.
void CatalogueFromItem(const CListItem& item, CDataBase::CCatalogueRecord& record);

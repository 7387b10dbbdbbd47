/*
 * Maps list items to T_CONTENT rows and back. MakeContentRecord fills a record from an item,
 * leaving stereo text, tempo, key, genre, instrument, memo and tag absent when empty or zero, and
 * adds the catalogue fields. WriteRow binds a record through a prepared insert or update, with the
 * row id appended only for an update. ReadContentRow turns the row a statement is on into a new
 * item; SelectContents reads every row that way, and DeleteContents removes rows by id.
 */
#include "ContentTable.h"

#include "CatalogueRecord.h"
#include "SoundFileProperties.h"
#include "StorageCatch.h"

namespace {

template <class T>
boost::optional<T> IfSet(bool present, const T& value)
{
    // Builds an absent value when present is false, so the column is bound as absent.
    return present ? boost::optional<T>(value) : boost::none;
}

// id is given only for an update, where it is bound last for the row match; an insert leaves ID to
// the table.
void WriteRow(CSQLiteStmt& statement, CDataBase::CContentRecord& record, const int64_t* id)
{
    statement.ResetForRow();
    CRowBinder bind(statement);
    record.Visit(bind);
    if (id) bind(boost::optional<int64_t>(*id));
    statement.StepDone();
}

} // namespace

SQLiteStmtPtr CDataBase::PrepareContentInsert(CDataBase& database, zel::CError& errors)
{
    // Columns from index 1 on: the ID column is not written by an insert.
    return PrepareReused(database, MakeInsertSql(T_CONTENT, CONTENT_COLUMNS, 1, CONTENT_COLUMN_COUNT), errors);
}

SQLiteStmtPtr CDataBase::PrepareContentUpdate(CDataBase& database, zel::CError& errors)
{
    // SET covers columns from index 1 and the match uses column 0, the ID.
    return PrepareReused(database,
                         MakeUpdateSql(T_CONTENT, CONTENT_COLUMNS, 1, CONTENT_COLUMN_COUNT, CONTENT_COLUMNS[0].name),
                         errors);
}

CDataBase::CContentRecord MakeContentRecord(const ListItemPtr& item)
{
    CDataBase::CContentRecord record;
    record.sndPath = item->GetPath();
    record.sndId = item->GetSoundId();
    record.lastUpdate = item->GetLastUpdate();
    // File size, date, duration, channels, rate and bits are always set; only the text fields and
    // tempo may be absent.
    record.fileSize = item->fileSize;
    record.fileDate = item->fileDate;
    record.duration = item->duration;
    record.channels = item->channels;
    record.sampleRate = item->sampleRate;
    record.sampleBits = item->bits;
    record.stereo = IfSet(!item->GetStereoText().IsEmpty(), item->GetStereoText());
    // A tempo of 0 or below is stored as absent.
    record.tempo = IfSet(item->tempo > 0, item->tempo);
    record.key = IfSet(!item->key.IsEmpty(), item->key);
    record.genre = IfSet(!item->GetGenre().IsEmpty(), item->GetGenre());
    record.inst = IfSet(!item->GetInstrument().IsEmpty(), item->GetInstrument());
    record.memo = IfSet(!item->GetMemo().IsEmpty(), item->GetMemo());
    record.tag = IfSet(!item->GetTag().IsEmpty(), item->GetTag());
    CatalogueFromItem(*item, record);
    return record;
}

bool InsertContentItem(int64_t* newId, zel::CError& errors, CDataBase& database, const ListItemPtr& item,
                       CSQLiteStmt& insert)
{
    CDataBase::CContentRecord record = MakeContentRecord(item);
    return InsertContentRecord(errors, database, record, insert, newId);
}

bool InsertContentRecord(zel::CError& errors, CDataBase& database, CDataBase::CContentRecord& record,
                         CSQLiteStmt& insert, int64_t* newId)
{
    return RunStorageStep(errors, L"Failed to insert record.", [&] {
        WriteRow(insert, record, nullptr);
        // The id is read right after the step, since the call reports the last insert on this
        // connection.
        if (newId) *newId = sqlite3_last_insert_rowid(database.GetHandle());
    });
}

bool UpdateContentItem(zel::CError& errors, CDataBase& database, const ListItemPtr& item, CSQLiteStmt& update)
{
    return RunStorageStep(errors, L"Failed to update record.", [&] {
        CDataBase::CContentRecord record = MakeContentRecord(item);
        // The item's databaseId picks the row rewritten.
        WriteRow(update, record, &item->databaseId);
    });
}

ListItemPtr ReadContentRow(zel::CError& errors, CSQLiteStmt& statement)
{
    ListItemPtr item;
    // The result is not used: a failure shows as an empty item, with its messages in errors.
    RunStorageStep(errors, nullptr, [&] {
        boost::optional<int64_t> id;
        CDataBase::CContentRecord record;
        CRowReader read(statement);
        // The ID comes first in the row; a null ID throws and no item is made.
        read(id);
        if (!id) throw zel::CException(L"An unexpected error occurred.");
        record.Visit(read);

        auto row = std::make_shared<CListItem>();
        row->databaseId = *id;
        if (record.sndPath) row->SetPath(std::move(*record.sndPath));
        // A sound id that IsStoreSoundId rejects is not set on the item.
        if (record.sndId && IsStoreSoundId(*record.sndId)) row->SetSoundId(*record.sndId);
        if (record.lastUpdate) row->SetLastUpdate(*record.lastUpdate);
        if (record.fileSize) row->fileSize = *record.fileSize;
        if (record.fileDate) row->fileDate = *record.fileDate;
        if (record.duration) row->duration = *record.duration;
        if (record.channels) row->channels = *record.channels;
        if (record.sampleRate) row->sampleRate = *record.sampleRate;
        if (record.sampleBits) row->bits = *record.sampleBits;
        if (record.stereo) row->SetStereoText(*record.stereo);
        if (record.tempo) row->tempo = *record.tempo;
        if (record.key) row->key = *record.key;
        if (record.genre) row->SetGenre(*record.genre);
        if (record.inst) row->SetInstrument(*record.inst);
        if (record.memo) row->SetMemo(*record.memo);
        if (record.tag) row->SetTag(*record.tag);
        // Replaces all three catalogue records, clearing any whose group has no present field.
        ApplySoundRecord(record, *row);
        item = std::move(row);
    });
    return item;
}

bool CDataBase::SelectContents(CDataBase& database, std::vector<ListItemPtr>& items, zel::CError& errors)
{
    return RunStorageStep(errors, L"Failed to retrieve record.", [&] {
        CSQLiteStmt select(database.GetHandle());
        select.PrepareOrThrow(CString(L"SELECT * FROM ") + T_CONTENT);
        while (select.NextRow()) {
            ListItemPtr item = ReadContentRow(errors, select);
            // One unreadable row fails the whole select, and items already pushed stay in the
            // vector.
            Require(item != nullptr);
            items.push_back(std::move(item));
        }
    });
}

bool CDataBase::DeleteContents(const std::set<int64_t>& ids, zel::CError& errors, CDataBase& database)
{
    // An empty id set succeeds without running a statement.
    if (ids.empty()) return true;
    return RunStorageStep(errors, L"Failed to delete record.", [&] {
        DeleteByIdList(database, CString(L"DELETE FROM ") + T_CONTENT + L" WHERE ID IN (", L")",
                       std::vector<int64_t>(ids.begin(), ids.end()));
    });
}

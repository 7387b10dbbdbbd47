/*
 * Converts one registered folder's old sound table into T_CONTENT rows. The user table is first
 * loaded into a map keyed by lower-cased path. The newer or older per-folder table is then picked,
 * and ConvertContentRows is given the reader function that matches that table's column layout.
 * Each row is read into a COldContentRow, overlaid with the user's values, turned into a
 * CContentRecord and inserted. Its new id is stored in the shared ContentIdMap. The helpers at the
 * end (table names, existence checks, selects, quote-undoing reads) also serve the bookmark
 * conversion.
 */
#include "OldContentTables.h"

#include "ContentTable.h"
#include "DecimalText.h"
#include "HandleOwner.h"
#include "StorageCatch.h"
#include "Text.h"

#include <string>

namespace {

const wchar_t CONVERSION_CONTEXT[] = L"Error while converting content table.";

// One row of either old layout, in the meaning of its columns.
struct COldContentRow {
    int64_t fileSize = 0;
    int64_t fileDate = 0;
    double duration = 0;
    int channels = 0;
    int sampleRate = 0;
    int sampleBits = 0;
    // An empty text means no value; MakeConvertedRecord turns each empty one into an absent
    // optional.
    CString stereo, tempo, key, instrument, genre, soundId;
};

using OldRowReader = COldContentRow (*)(CSQLiteStmt& select, const CString& path);

// The text as the earlier version stored it, quotes still doubled.
CString ReadStoredText(CSQLiteStmt& select, int column)
{
    // A NULL column gives a null pointer and so an empty string. The length comes from the UTF-16
    // byte count, asked after the text16 call so that it refers to that form, divided by the
    // 2-byte wchar_t.
    auto text = static_cast<const wchar_t*>(sqlite3_column_text16(select.Get(), column));
    if (!text) return CString();
    int length = sqlite3_column_bytes16(select.Get(), column) / static_cast<int>(sizeof(wchar_t));
    return CString(text, length);
}

int64_t ReadInt64(CSQLiteStmt& select, int column) { return sqlite3_column_int64(select.Get(), column); }
int ReadInt(CSQLiteStmt& select, int column) { return sqlite3_column_int(select.Get(), column); }
double ReadReal(CSQLiteStmt& select, int column) { return sqlite3_column_double(select.Get(), column); }

// The older layout kept keys as numbers: -1 for none, 0..11 from C upwards.
CString TranslateKeyCode(const CString& code)
{
    static const wchar_t* const NAMES[] = {L"C", L"C#", L"D", L"D#", L"E", L"F",
                                           L"F#", L"G", L"G#", L"A", L"A#", L"B"};
    // -1 becomes empty and 0..11 become note names, e.g. "3" gives "D#". Any other text, such as
    // an already named key, passes unchanged.
    if (code == L"-1") return CString();
    for (int i = 0; i < 12; ++i)
        if (code == std::to_wstring(i).c_str()) return NAMES[i];
    return code;
}

CString TranslateStereoCode(const CString& code)
{
    // Only the exact codes are mapped; any other text, such as an already stored letter, is kept.
    if (code == L"0") return L"M";
    if (code == L"1") return L"S";
    return code;
}

// The file's last-write time; 0 when the file is gone or unreadable.
int64_t LastWriteTime(const CString& path)
{
    // All share modes are given, so a file that another program holds open can still be asked.
    CHandleOwner file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME time;
    if (!file.IsValid() || !GetFileTime(file.Get(), nullptr, nullptr, &time)) return 0;
    // The two 32-bit halves are joined, high half shifted up by 32; e.g. high 1 and low 5 give
    // 4294967301.
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

COldContentRow ReadContents2Row(CSQLiteStmt& select, const CString&)
{
    COldContentRow row;
    // Columns 0 and 1 hold the path parts read by ReadOldPath, so the values start at column 2.
    row.fileSize = ReadInt64(select, 2);
    row.fileDate = ReadInt64(select, 3);
    row.duration = ReadReal(select, 4);
    row.channels = ReadInt(select, 5);
    row.sampleRate = ReadInt(select, 6);
    row.sampleBits = ReadInt(select, 7);
    row.stereo = ReadOldText(select, 8);
    row.tempo = ReadOldText(select, 9);
    row.key = ReadOldText(select, 10);
    row.instrument = ReadOldText(select, 11);
    row.genre = ReadOldText(select, 12);
    // The earlier version wrote the sound id without doubling its quotes.
    row.soundId = ReadStoredText(select, 13);
    return row;
}

// The older layout kept no file date: the file itself is asked.
COldContentRow ReadContentsRow(CSQLiteStmt& select, const CString& path)
{
    COldContentRow row;
    // Same path columns, but a different column order, with key and stereo stored as codes that
    // are translated here.
    row.fileSize = ReadInt64(select, 2);
    row.tempo = ReadOldText(select, 3);
    row.key = TranslateKeyCode(ReadOldText(select, 4));
    row.instrument = ReadOldText(select, 5);
    row.genre = ReadOldText(select, 6);
    row.stereo = TranslateStereoCode(ReadOldText(select, 7));
    row.duration = ReadReal(select, 8);
    row.sampleRate = ReadInt(select, 9);
    row.sampleBits = ReadInt(select, 10);
    row.channels = ReadInt(select, 11);
    // One file open per row: the date is the file's current write time, and 0 when it cannot be
    // read.
    row.fileDate = LastWriteTime(path);
    return row;
}

void TakeIfGiven(CString& target, const CString& value)
{
    // Only a non-empty user value replaces the table's value, so an empty user field keeps what
    // the table stored.
    if (!value.IsEmpty()) target = value;
}

boost::optional<CString> IfNotEmpty(const CString& text)
{
    return text.IsEmpty() ? boost::none : boost::optional<CString>(text);
}

CDataBase::CContentRecord MakeConvertedRecord(const CString& path, COldContentRow row, const COldUserInfo* user)
{
    // Memo and tag exist only in the user table, so they stay empty when the sound has no user
    // entry.
    CString memo, tag;
    if (user) {
        TakeIfGiven(row.tempo, user->tempo);
        TakeIfGiven(row.key, user->key);
        TakeIfGiven(row.instrument, user->instrument);
        TakeIfGiven(row.genre, user->genre);
        memo = user->memo;
        tag = user->tag;
    }
    CDataBase::CContentRecord record;
    record.sndPath = path;
    record.sndId = IfNotEmpty(row.soundId);
    record.fileSize = row.fileSize;
    record.fileDate = row.fileDate;
    record.duration = row.duration;
    record.channels = row.channels;
    record.sampleRate = row.sampleRate;
    record.sampleBits = row.sampleBits;
    record.stereo = IfNotEmpty(row.stereo);
    record.key = IfNotEmpty(row.key);
    record.genre = IfNotEmpty(row.genre);
    record.inst = IfNotEmpty(row.instrument);
    record.memo = IfNotEmpty(memo);
    record.tag = IfNotEmpty(tag);
    double tempo = 0;
    // The tempo is kept as text; it is set only when ParseDecimal accepts it, else the record's
    // default stays.
    if (ParseDecimal(row.tempo, tempo)) record.tempo = tempo;
    return record;
}

bool ConvertContentRows(ContentIdMap& ids, CDataBase& database, const CString& table, const OldUserInfoMap& users,
                        zel::CError& errors, OldRowReader readRow)
{
    return RunStorageStep(errors, CONVERSION_CONTEXT, [&] {
        SQLiteStmtPtr insert = CDataBase::PrepareContentInsert(database, errors);
        Require(insert != nullptr);
        CSQLiteStmt select(database.GetHandle());
        PrepareOldTableSelect(select, table);
        while (select.NextRow()) {
            CString path = ReadOldPath(select);
            // Paths that differ only in letter case become one sound. This form matches the keys
            // of the user map and the later bookmark lookups.
            CString key = zel::LowerCase(path);
            // A sound in the tables of two folders comes from the first one.
            if (ids.count(key)) continue;
            auto user = users.find(key);
            CDataBase::CContentRecord record =
                MakeConvertedRecord(path, readRow(select, path), user == users.end() ? nullptr : &user->second);
            int64_t id = 0;
            Require(InsertContentRecord(errors, database, record, *insert, &id));
            // The id is recorded only after the insert, so the bookmark conversion finds ids only
            // for written rows.
            ids[key] = id;
        }
    });
}

// The newer user table is read when it exists, else the older one.
OldUserInfoMap LoadOldUserInfo(CDataBase& database, zel::CError& errors)
{
    OldUserInfoMap users;
    // The newer table takes precedence. When neither exists, the map stays empty and every sound
    // keeps its table values.
    bool newer = OldTableExists(database, L"userinfo2", errors);
    if (!newer && !OldTableExists(database, L"userinfo", errors)) return users;
    CSQLiteStmt select(database.GetHandle());
    PrepareOldTableSelect(select, newer ? L"userinfo2" : L"userinfo");
    while (select.NextRow()) {
        COldUserInfo info;
        if (newer) {
            // userinfo2 columns: 0 path, 1 to 4 tempo, key, instrument and genre, 6 memo, 7 tag;
            // column 5 is not read.
            info.tempo = ReadOldText(select, 1);
            info.key = ReadOldText(select, 2);
            info.instrument = ReadOldText(select, 3);
            info.genre = ReadOldText(select, 4);
            info.memo = ReadOldText(select, 6);
            info.tag = ReadOldText(select, 7);
        } else {
            // The older table held only memo and tag, in columns 1 and 2.
            info.memo = ReadOldText(select, 1);
            info.tag = ReadOldText(select, 2);
        }
        // A later row with the same lower-cased path overwrites an earlier one.
        users[zel::LowerCase(ReadOldText(select, 0))] = info;
    }
    return users;
}

} // namespace

CString MakeOldTableName(const wchar_t* prefix, int folderId)
{
    // The id is appended in decimal, e.g. "contents2_" with 12 gives "contents2_12", and with -3
    // gives "contents2_-3".
    return CString(prefix) + std::to_wstring(folderId).c_str();
}

bool OldTableExists(CDataBase& database, const CString& table, zel::CError& errors)
{
    bool exists = false;
    Require(database.TableExists(table, exists, errors));
    return exists;
}

void PrepareOldTableSelect(CSQLiteStmt& select, const CString& table)
{
    // Quoted, so that a name with a minus sign (a negative id) is still one name.
    select.PrepareOrThrow(CString(L"SELECT * FROM \"") + table + L"\"");
}

// Adds only the un-doubling to ReadStoredText, so a stored '' reads back as a single quote.
CString ReadOldText(CSQLiteStmt& select, int column) { return UnescapeQuotes(ReadStoredText(select, column)); }

// The two parts are joined with nothing between them.
CString ReadOldPath(CSQLiteStmt& select) { return ReadOldText(select, 0) + ReadOldText(select, 1); }

bool CDataBase::FindOldContentTables(CDataBase& database, bool& found, zel::CError& errors)
{
    return RunStorageStep(errors, L"Error while finding the old content.", [&] {
        CSQLiteStmt statement(database.GetHandle());
        // LIKE: "_" matches any one character and letters match in either
        // case. "contents2_" begins with "contents", so one pattern finds both
        // layouts.
        statement.PrepareOrThrow(L"SELECT name FROM SQLITE_MASTER WHERE type='table' AND name LIKE 'contents%'");
        // Only whether a first row exists matters; the other matches are never read.
        found = statement.NextRow();
    });
}

bool ConvertOldContentTables(zel::CError& errors, CDataBase& database, int folderId, ContentIdMap& ids)
{
    return RunStorageStep(errors, CONVERSION_CONTEXT, [&] {
        // Loaded anew for each folder's conversion, even when that folder has no table.
        OldUserInfoMap users = LoadOldUserInfo(database, errors);
        // "contents2_" wins over "contents" for the same folder. When neither exists, nothing is
        // converted.
        if (OldTableExists(database, MakeOldTableName(L"contents2_", folderId), errors))
            Require(ConvertContents2Table(ids, database, folderId, users, errors));
        else if (OldTableExists(database, MakeOldTableName(L"contents", folderId), errors))
            Require(ConvertContentsTable(ids, database, folderId, users, errors));
    });
}

bool ConvertContents2Table(ContentIdMap& ids, CDataBase& database, int folderId, const OldUserInfoMap& users,
                           zel::CError& errors)
{
    // The name and the reader must belong to the same layout, since each reader knows only its own
    // column order.
    return ConvertContentRows(ids, database, MakeOldTableName(L"contents2_", folderId), users, errors,
                              ReadContents2Row);
}

bool ConvertContentsTable(ContentIdMap& ids, CDataBase& database, int folderId, const OldUserInfoMap& users,
                          zel::CError& errors)
{
    // The older layout's reader also translates the key and stereo codes and opens each file to
    // get its date.
    return ConvertContentRows(ids, database, MakeOldTableName(L"contents", folderId), users, errors,
                              ReadContentsRow);
}

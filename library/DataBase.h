// CDataBase: the library's SQLite connection, its transactions and the
// operations on its tables. Every operation that can fail returns false with
// its reason and context lines at the front of the caller's list.
#pragma once

#include "CString.h"
#include "Error.h"
#include "SQLiteStmt.h"
#include "Schema.h"

#include <boost/optional.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class CListItem;

class CDataBase {
public:
    // The store's catalogue fields, in catalogue column order; absent = NULL.
    struct CCatalogueRecord {
        boost::optional<CString> sampleSampleMe, sampleDlMe, sampleSampleType;
        boost::optional<int> sampleKeyPitchId, sampleKeySignId;
        boost::optional<CString> sampleKey;
        boost::optional<int> sampleTempo, sampleBeatId, sampleBar;
        boost::optional<CString> sampleGenre, sampleInst;
        boost::optional<CString> fxKeywordE, fxKeywordJ, fxDlMeE, fxDlMeJ, fxDesE, fxDesJ;
        boost::optional<CString> musicSndIdFrom, musicMusicMeE, musicMusicMeJ, musicDlMeE, musicDlMeJ,
            musicDesE, musicDesJ;
        boost::optional<int> musicTempo, musicBeatId;
        boost::optional<CString> musicKeywordJ, musicGenre, musicInst;

        // Calls visit on every field in column order.
        template <class Visitor>
        void VisitCatalogue(Visitor& visit);
    };

    // One T_CONTENT row without its ID.
    struct CContentRecord : CCatalogueRecord {
        boost::optional<CString> sndPath, sndId, lastUpdate;
        boost::optional<int64_t> fileSize, fileDate;
        boost::optional<double> duration;
        boost::optional<int> channels, sampleRate, sampleBits;
        boost::optional<CString> stereo;
        boost::optional<double> tempo;
        boost::optional<CString> key, genre, inst, memo, tag;

        // Every field in T_CONTENT column order (after ID).
        template <class Visitor>
        void Visit(Visitor& visit);
    };

    // One T_SND_KORVID row.
    struct CSoundRecord : CCatalogueRecord {
        boost::optional<CString> sndId, lastUpdate;
    };

    CDataBase() = default;
    ~CDataBase();
    CDataBase(const CDataBase&) = delete;
    CDataBase& operator=(const CDataBase&) = delete;

    // Opens or creates the file and marks it hidden; refused when already open.
    bool Open(const CString& path, zel::CError& errors);
    // Closes the connection. Refused, with SQLite's reason, while statements
    // of it are still alive; the connection then stays open.
    bool Close(zel::CError& errors);
    bool BeginTransaction(zel::CError& errors);
    bool CommitTransaction(zel::CError& errors);
    bool RollbackTransaction(zel::CError& errors);
    bool TableExists(const CString& table, bool& exists, zel::CError& errors);
    bool CreateTable(zel::CError& errors, const CString& table, const CColumnDef* columns, int count);
    sqlite3* GetHandle() const { return handle_; }

    // T_CONTENT
    static SQLiteStmtPtr PrepareContentInsert(CDataBase& database, zel::CError& errors);
    static SQLiteStmtPtr PrepareContentUpdate(CDataBase& database, zel::CError& errors);
    // Appends every row as a new item, in SQLite's order.
    static bool SelectContents(CDataBase& database, std::vector<std::shared_ptr<CListItem>>& items,
                               zel::CError& errors);
    // Any number of ids: the statement is cut into chunks that SQLite accepts,
    // all inside the caller's transaction.
    static bool DeleteContents(const std::set<int64_t>& ids, zel::CError& errors, CDataBase& database);
    // Whether a table of the earlier per-folder layout exists ("contents2_"
    // or "contents" followed by a folder id); a failed query is a failure,
    // never "not found".
    static bool FindOldContentTables(CDataBase& database, bool& found, zel::CError& errors);

    // T_BOOKMARK
    static SQLiteStmtPtr PrepareBookmarkInsert(CDataBase& database, zel::CError& errors);
    bool SelectBookmarks(int folderId, std::vector<int64_t>& contentIds, zel::CError& errors);
    // Every row's content id by folder id, each folder's ids in the order
    // SelectBookmarks gives them: one pass over the table for a whole tree.
    bool SelectAllBookmarks(std::map<int, std::vector<int64_t>>& contentIds, zel::CError& errors);
    static bool DeleteBookmarkContents(CDataBase& database, const std::vector<int64_t>& contentIds, int folderId,
                                       zel::CError& errors);
    bool DeleteFolderBookmarks(int folderId, zel::CError& errors);
    static bool DeleteBookmarksOfContents(CDataBase& database, const std::vector<int64_t>& contentIds,
                                          zel::CError& errors);

    // T_SND_KORVID
    static SQLiteStmtPtr PrepareSoundInsert(CDataBase& database, zel::CError& errors);
    static SQLiteStmtPtr PrepareSoundUpdate(CDataBase& database, zel::CError& errors);
    static bool SelectSoundRecords(std::map<CString, CSoundRecord>& records, zel::CError& errors,
                                   CDataBase& database, const CString& table);

private:
    sqlite3* handle_ = nullptr;
};

using SoundRecordMap = std::map<CString, CDataBase::CSoundRecord>;

// Rolls back the transaction its owner began unless the owner disarmed it
// after the commit; a failed rollback is not reported.
class CTransactionGuard {
public:
    explicit CTransactionGuard(CDataBase& database) : database_(database) {}
    ~CTransactionGuard();
    CTransactionGuard(const CTransactionGuard&) = delete;
    CTransactionGuard& operator=(const CTransactionGuard&) = delete;

    bool active = false;

private:
    CDataBase& database_;
};

// Every text stored through a parameter has its single quotes doubled;
// stored files rely on it.
CString EscapeQuotes(const CString& text);
CString UnescapeQuotes(const CString& text);
void UnescapeQuotes(const CString& text, CString& result);

// Binds values at a running index from 1; an absent value binds nothing (NULL
// after clear bindings). Failing binds raise with the connection's message.
class CRowBinder {
public:
    explicit CRowBinder(CSQLiteStmt& statement) : statement_(statement) {}
    void operator()(const boost::optional<CString>& value);
    void operator()(const boost::optional<int>& value);
    void operator()(const boost::optional<int64_t>& value);
    void operator()(const boost::optional<double>& value);

private:
    void Check(int result);
    CSQLiteStmt& statement_;
    int index_ = 1;
};

// Reads columns at a running index from 0; a NULL column leaves the value as it was.
class CRowReader {
public:
    explicit CRowReader(CSQLiteStmt& statement, int first = 0) : statement_(statement), index_(first) {}
    void operator()(boost::optional<CString>& value);
    void operator()(boost::optional<int>& value);
    void operator()(boost::optional<int64_t>& value);
    void operator()(boost::optional<double>& value);

private:
    bool IsNull() const;
    CSQLiteStmt& statement_;
    int index_;
};

// "INSERT INTO table (names) VALUES(?, ...)" and "UPDATE table SET name=?, ...
// WHERE key=?" over columns[first..count).
CString MakeInsertSql(const wchar_t* table, const CColumnDef* columns, int first, int count);
CString MakeUpdateSql(const wchar_t* table, const CColumnDef* columns, int first, int count, const wchar_t* key);
// Runs head + "id,id,..." + tail for every chunk of ids (in the given order);
// SQLite limits the length of one statement. Raises on failure.
void DeleteByIdList(CDataBase& database, const CString& head, const wchar_t* tail, const std::vector<int64_t>& ids);
// A statement of the connection, prepared; on failure empty, with
// "Failed to prepare statement:" and the message in the list.
SQLiteStmtPtr PrepareReused(CDataBase& database, const CString& sql, zel::CError& errors);

template <class Visitor>
void CDataBase::CCatalogueRecord::VisitCatalogue(Visitor& visit)
{
    visit(sampleSampleMe), visit(sampleDlMe), visit(sampleSampleType), visit(sampleKeyPitchId);
    visit(sampleKeySignId), visit(sampleKey), visit(sampleTempo), visit(sampleBeatId), visit(sampleBar);
    visit(sampleGenre), visit(sampleInst);
    visit(fxKeywordE), visit(fxKeywordJ), visit(fxDlMeE), visit(fxDlMeJ), visit(fxDesE), visit(fxDesJ);
    visit(musicSndIdFrom), visit(musicMusicMeE), visit(musicMusicMeJ), visit(musicDlMeE), visit(musicDlMeJ);
    visit(musicDesE), visit(musicDesJ), visit(musicTempo), visit(musicBeatId), visit(musicKeywordJ);
    visit(musicGenre), visit(musicInst);
}

template <class Visitor>
void CDataBase::CContentRecord::Visit(Visitor& visit)
{
    visit(sndPath), visit(sndId), visit(lastUpdate), visit(fileSize), visit(fileDate), visit(duration);
    visit(channels), visit(sampleRate), visit(sampleBits), visit(stereo), visit(tempo), visit(key);
    visit(genre), visit(inst), visit(memo), visit(tag);
    VisitCatalogue(visit);
}

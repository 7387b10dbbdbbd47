/*
 * Checks for the library's tables and creates the missing ones. HasCurrentSchema reports whether
 * all five tables exist, and UpdateLibrarySchema creates them inside one transaction whose guard
 * stays active until the commit. A library without the XML table counts as a first run; when older
 * content tables are found, their data is converted while CMappedReads keeps the file
 * memory-mapped. The XML, content and bookmark tables must either all exist or all be missing; the
 * two sound tables are created on their own.
 */
#include "SchemaCheck.h"

#include "OldDataConversion.h"
#include "StorageCatch.h"

#include <string>

namespace {

bool Exists(CDataBase& database, const wchar_t* table, zel::CError& errors)
{
    bool exists = false;
    // A failed lookup goes through Require; otherwise exists reports the table's presence.
    Require(database.TableExists(table, exists, errors));
    return exists;
}

void Create(CDataBase& database, const wchar_t* table, const CColumnDef* columns, int count, zel::CError& errors)
{
    Require(database.CreateTable(errors, table, columns, count));
}

// Pages are read through a mapping of the whole file while it lives. The
// conversion reads rows from all over the file between its writes, where one
// chunk of read-ahead would be fetched again and again; it runs once per
// library, and the mapping ends with it.
class CMappedReads {
public:
    // The mapping size is given in bytes, 268435456 being 256 MiB.
    explicit CMappedReads(CDataBase& database) : handle_(database.GetHandle()) { Map("268435456"); }
    // A size of zero turns the mapping off again when the conversion's scope ends, whether it
    // returned or threw.
    ~CMappedReads() { Map("0"); }
    CMappedReads(const CMappedReads&) = delete;
    CMappedReads& operator=(const CMappedReads&) = delete;

private:
    void Map(const char* bytes)
    {
        sqlite3_exec(handle_, (std::string("PRAGMA mmap_size=") + bytes).c_str(), nullptr, nullptr, nullptr);
    }

    sqlite3* handle_;
};

} // namespace

bool HasCurrentSchema(zel::CError& errors, CDataBase& database, bool& current)
{
    return RunStorageStep(errors, nullptr, [&] {
        current = true;
        // Starts from true, and && short-circuits, so after the first missing table no further
        // tables are looked up.
        for (const wchar_t* table : {T_SND_KORVID, T_SND_KORVID_WORK, T_XML, T_CONTENT, T_BOOKMARK})
            current = current && Exists(database, table, errors);
    });
}

bool UpdateLibrarySchema(zel::CError& errors, CDataBase& database, bool& firstRun, const CString& dataFilePath)
{
    bool converting = false;
    CTransactionGuard guard(database);
    bool succeeded = RunStorageStep(errors, nullptr, [&] {
        Require(database.BeginTransaction(errors));
        // Active only between the begin and the commit, so a throw in between leaves the
        // transaction for the guard.
        guard.active = true;
        // The sound tables are created whenever missing, independent of the consistency check
        // below.
        for (const wchar_t* table : {T_SND_KORVID, T_SND_KORVID_WORK})
            if (!Exists(database, table, errors)) Create(database, table, SOUND_COLUMNS, SOUND_COLUMN_COUNT, errors);

        bool hasXml = Exists(database, T_XML, errors);
        bool hasContent = Exists(database, T_CONTENT, errors);
        bool hasBookmark = Exists(database, T_BOOKMARK, errors);
        // All three present or all three absent; for example, an XML table without a content table
        // is refused.
        bool consistent = hasXml ? hasContent && hasBookmark : !hasContent && !hasBookmark;
        if (!consistent) throw zel::CException(L"Inconsistent data found.");
        // A library without the XML table is new, so all three tables are created together.
        if (!hasXml) {
            firstRun = true;
            Create(database, T_XML, XML_COLUMNS, XML_COLUMN_COUNT, errors);
            Create(database, T_CONTENT, CONTENT_COLUMNS, CONTENT_COLUMN_COUNT, errors);
            Create(database, T_BOOKMARK, BOOKMARK_COLUMNS, BOOKMARK_COLUMN_COUNT, errors);
            bool oldTables = false;
            Require(CDataBase::FindOldContentTables(database, oldTables, errors));
            if (oldTables) {
                converting = true;
                // The mapping lives only for the conversion and ends before the commit.
                CMappedReads mapped(database);
                ConvertOldData(errors, database, dataFilePath);
            }
        }
        Require(database.CommitTransaction(errors));
        guard.active = false;
    });
    // The extra heading is added only when a conversion had started.
    if (!succeeded && converting) errors.AddHead(L"Error while updating database.");
    return succeeded;
}

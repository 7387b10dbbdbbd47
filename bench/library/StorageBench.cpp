// The library's database with generated data: 50 000 content rows inserted in
// one transaction through the prepared insert, read back into list items
// (time and peak memory), the bookmark tree of 300 folders over 30 000 rows
// loaded (beside the per-folder query it replaces), and the content tree
// saved with 2 000 and 10 000 folders. Run by hand: scripts/wine-run.sh .../storage_bench.exe
#include "BookmarkTable.h"
#include "BookmarkTreeDocument.h"
#include "ComInitializer.h"
#include "ContentTable.h"
#include "ContentTreeDocument.h"
#include "NodeCollectors.h"
#include "TextTable.h"

#include <objbase.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>

namespace {

// Also bounds the content ids that bookmark rows point at, through 1 + (i * 7) % CONTENT_ROWS,
// which always falls between 1 and 50 000.
constexpr int CONTENT_ROWS = 50000;
// Folders get ids 1 to 300; ids 1, 11, 21 and so on sit under the root, so there are 30 top
// folders with nine children each.
constexpr int BOOKMARK_FOLDERS = 300;
// Row i goes to folder 1 + i % 300, so each of the 300 folders receives exactly 100 rows.
constexpr int BOOKMARK_ROWS = 30000;

using Clock = std::chrono::steady_clock;

// Elapsed seconds since start, as a fraction, from the steady clock.
double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Divides by 1024 * 1024, so 52 428 800 bytes prints as 50.0.
double MegaBytes(SIZE_T bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The counters are zeroed and cb is set to the structure size before the call; the call's result
// is not checked.
PROCESS_MEMORY_COUNTERS Memory()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

// Prints the error text only on failure and passes the flag through, so calls can be chained with
// && or used for early returns.
bool Check(bool succeeded, const zel::CError& errors)
{
    if (!succeeded) std::fwprintf(stderr, L"failed: %ls\n", errors.GetText().GetString());
    return succeeded;
}

// Builds the same item for the same index. For i = 1234 the path is D:\Sounds\Pack 034\Loop's
// 01234.wav, since 1234 % 300 = 34; every path contains a single quote.
ListItemPtr MakeItem(int i)
{
    auto item = std::make_shared<CListItem>();
    CString path;
    path.Format(L"D:\\Sounds\\Pack %03d\\Loop's %05d.wav", i % 300, i);
    item->SetPath(path);
    item->SetLastUpdate(L"2012-05-01 10:00:00");
    item->fileSize = 1000000 + i;
    item->fileDate = 130000000000000000LL + i;
    item->duration = 4.5;
    item->channels = 2;
    item->sampleRate = 44100;
    item->bits = 16;
    item->SetStereoText(L"S");
    // Only every third item (0, 3, 6, ...) gets sample parameters, about 16 667 of the 50 000.
    if (i % 3 == 0) {
        auto sample = std::make_shared<CListItem::CSampleParams>();
        sample->sampleName = path;
        sample->tempo = 120;
        item->SetSampleParams(sample);
    }
    return item;
}

// Creates the four tables in this order; && stops at the first failure, leaving its message in
// errors.
bool CreateTables(CDataBase& db, zel::CError& errors)
{
    return db.CreateTable(errors, T_SND_KORVID, SOUND_COLUMNS, SOUND_COLUMN_COUNT) &&
           db.CreateTable(errors, T_XML, XML_COLUMNS, XML_COLUMN_COUNT) &&
           db.CreateTable(errors, T_CONTENT, CONTENT_COLUMNS, CONTENT_COLUMN_COUNT) &&
           db.CreateTable(errors, T_BOOKMARK, BOOKMARK_COLUMNS, BOOKMARK_COLUMN_COUNT);
}

bool BenchContents(CDataBase& db, ItemIdMap& idMap)
{
    zel::CError errors;
    ListItemVector generated;
    for (int i = 0; i < CONTENT_ROWS; ++i) generated.push_back(MakeItem(i));
    // The clock starts after generation, so the figure covers only the transaction, the prepared
    // statement and the inserts.
    auto start = Clock::now();
    if (!Check(db.BeginTransaction(errors), errors)) return false;
    // Prepared once and reused for every row inside the single transaction.
    auto insert = CDataBase::PrepareContentInsert(db, errors);
    if (!Check(insert != nullptr, errors)) return false;
    for (const auto& item : generated)
        if (!Check(InsertContentItem(nullptr, errors, db, item, *insert), errors)) return false;
    if (!Check(db.CommitTransaction(errors), errors)) return false;
    double insertSeconds = Seconds(start);
    // Rows per second is rows over time, e.g. 50 000 rows in 0.8 s gives 62 500.
    std::printf("insert %d content rows: %.3f s, %.0f rows/s (goal 50 000 rows/s)\n", CONTENT_ROWS, insertSeconds,
                CONTENT_ROWS / insertSeconds);

    // PeakWorkingSetSize is the process's highest working set so far, so the after figure can also
    // reflect the insert phase.
    SIZE_T before = Memory().WorkingSetSize;
    start = Clock::now();
    ListItemVector items;
    if (!Check(CDataBase::SelectContents(db, items, errors), errors)) return false;
    double loadSeconds = Seconds(start);
    std::printf("load %zu items: %.3f s (goal under 1 s); working set %.1f MB before, peak %.1f MB after\n",
                items.size(), loadSeconds, MegaBytes(before), MegaBytes(Memory().PeakWorkingSetSize));
    // Maps database id to loaded item; BenchBookmarks passes this map to LoadBookmarkTree.
    for (const auto& item : items) idMap[item->databaseId] = item;
    return true;
}

bool BenchBookmarks(CDataBase& db, const ItemIdMap& idMap)
{
    zel::CError errors;
    auto root = std::make_shared<CBookmarkRootNode>();
    for (int i = 1; i <= BOOKMARK_FOLDERS; ++i) {
        auto folder = std::make_shared<CBookmarkNode>(i);
        folder->SetName(CString(L"Folder ") + CString(std::to_wstring(i)));
        (i % 10 == 1 ? root : root->GetChild(root->GetChildCount() - 1))->AddChild(folder);
    }
    if (!Check(db.BeginTransaction(errors), errors)) return false;
    auto insert = CDataBase::PrepareBookmarkInsert(db, errors);
    // For i = 299 the row is folder 300, content 1 + 2093 = 2094.
    for (int i = 0; i < BOOKMARK_ROWS; ++i)
        if (!Check(InsertBookmarkRow(*insert, 1 + i % BOOKMARK_FOLDERS, 1 + (i * 7) % CONTENT_ROWS, db, errors), errors))
            return false;
    // The tree is saved inside the same transaction as the rows; commit runs only if the save
    // succeeds.
    if (!Check(SaveBookmarkTree(errors, db, root, 0) && db.CommitTransaction(errors), errors)) return false;

    // Timing starts after the commit, so it measures loading alone.
    auto start = Clock::now();
    std::shared_ptr<CBookmarkRootNode> loaded;
    if (!Check(LoadBookmarkTree(loaded, errors, db, idMap), errors)) return false;
    double loadSeconds = Seconds(start);

    start = Clock::now();
    size_t perFolderRows = 0;
    // Runs one SelectBookmarks query per collected node and sums the rows, for comparison with the
    // single-pass load.
    for (const auto& node : CollectBookmarkNodes(loaded)) {
        std::vector<int64_t> ids;
        if (!Check(db.SelectBookmarks(node->id, ids, errors), errors)) return false;
        perFolderRows += ids.size();
    }
    double perFolderSeconds = Seconds(start);
    std::printf("LoadBookmarkTree %d folders, %d rows: %.3f s; one query per folder alone: %.3f s (%zu rows)\n",
                BOOKMARK_FOLDERS, BOOKMARK_ROWS, loadSeconds, perFolderSeconds, perFolderRows);
    return true;
}

// Index 0, 20, 40... become top nodes under the root and the 19 indices after each become its
// children; 2 000 folders give 100 top nodes of 19 children.
bool BenchContentTree(CDataBase& db, int folders)
{
    auto root = std::make_shared<CContentRootNode>();
    for (int i = 0; i < folders; ++i) {
        CString name;
        name.Format(L"Pack %05d", i);
        if (i % 20 == 0) {
            auto top = std::make_shared<CContentTopNode>();
            top->SetPath(CString(L"D:\\Sounds\\") + name);
            top->SetName(name);
            root->AddChild(top);
            continue;
        }
        // The last root child is always the most recent top node, because index 0 creates the
        // first one.
        auto parent = std::dynamic_pointer_cast<CContentNode>(root->GetChild(root->GetChildCount() - 1));
        auto node = std::make_shared<CContentNode>();
        // E.g. index 1 gives D:\Sounds\Pack 00000\Pack 00001.
        node->SetPath(parent->GetPath() + L"\\" + name);
        node->SetName(name);
        node->SetTime(L"2012-05-01 10:00:00");
        parent->AddChild(node);
    }
    zel::CError errors;
    // Only the save is timed; building the tree happens before.
    auto start = Clock::now();
    if (!Check(SaveContentTree(errors, db, root, 1), errors)) return false;
    std::printf("SaveContentTree %d folders: %.3f s\n", folders, Seconds(start));
    return true;
}

} // namespace

int wmain()
{
    CComInitializer com;
    if (!com.Succeeded()) return 1;
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps concurrent runs apart, e.g. ...\Temp\storage_bench_4242.db;
    // GetTempPathW's result ends in a backslash.
    CString path = CString(temp) + L"storage_bench_" + CString(std::to_wstring(GetCurrentProcessId())) + L".db";
    bool succeeded = false;
    {
        // Scoped so the database object is destroyed before its file is deleted below.
        CDataBase db;
        zel::CError errors;
        ItemIdMap idMap;
        // Stops at the first failing step; all benches share one database, so the content trees
        // are saved after the bookmarks.
        succeeded = Check(db.Open(path, errors) && CreateTables(db, errors), errors) && BenchContents(db, idMap) &&
                    BenchBookmarks(db, idMap) && BenchContentTree(db, 2000) && BenchContentTree(db, 10000);
    }
    // Clears attributes such as read-only so DeleteFileW can remove the file.
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path);
    return succeeded ? 0 : 1;
}

// The settings file written and read with every column and 200 search
// entries (goal: under 50 ms each), and a previous-version database of
// 50 000 sounds in 100 folder tables, with user values for a fifth of them,
// converted by the schema check (rows per second). Run by hand:
// scripts/wine-run.sh build/win64/bench/app/load_bench.exe
#include "BenchSupport.h"
#include "ComInitializer.h"
#include "ListColumns.h"
#include "SchemaCheck.h"
#include "SettingsFile.h"
#include "TextTable.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

// Twenty rounds per measurement, of which the median is printed, so a single slow save or load
// does not decide the figure.
constexpr int ROUNDS = 20;
constexpr int OLD_FOLDERS = 100;
// 50 000 rows over 100 folder tables gives 500 rows in each table, and one in five of them also
// gets a userinfo2 row: 100 per folder, 10 000 in all.
constexpr int OLD_ROWS = 50000;

// Every field is set so that the save and the load go through each part of the file. The column
// widths come from a default CListColumns. The 200 history keys run from "word 000" to "word 199";
// the %03d keeps them distinct, so the map really holds 200 entries.
CSettings FullSettings()
{
    CSettings s;
    s.language = 1;
    s.stayOnTop = false;
    s.volume = 0.5;
    s.looping = false;
    s.autoPlay = true;
    s.autoPlayInterval = 1000;
    s.layout = CLayoutSettings{false, 40};
    s.showBookmarkBar = true;
    s.standardPlacement = CLayoutPlacement{false, 10, 10, 1010, 710, 220, true};
    s.slimPlacement = CLayoutPlacement{false, 20, 20, 420, 820, 150, true};
    s.itemCount = CItemCountSettings{true, 1};
    s.selectedPath = L"D:\\Sounds\\Drums";
    s.waveformDrawType = 0;
    s.showTimeBar = true;
    s.sort = CSortSettings{0, 0};
    CListColumns columns;
    for (const ListColumnPtr& column : columns.columns) s.columnWidths.emplace_back(column->type, column->width);
    s.columnSets = CColumnSets();
    s.extensions = std::set<CString>{L".aif", L".aiff", L".mp3", L".wav"};
    std::map<CString, CString> history;
    for (int i = 0; i < 200; ++i) {
        CString word;
        word.Format(L"word %03d", i);
        history[word] = L"2024-01-02 03:04:05";
    }
    s.searchHistory = history;
    return s;
}

// Each round saves the same settings to one path and reads them back into a fresh CSettings,
// timing the two steps apart. If either step fails, the error is printed and no medians are shown.
void BenchSettings(const CString& folder)
{
    CString path = folder + L"\\bench-settings.xml";
    CSettings settings = FullSettings();
    std::vector<double> saves, loads;
    for (int round = 0; round < ROUNDS; ++round) {
        zel::CError errors;
        double start = Seconds();
        if (!SaveSettingsFile(path, settings, errors)) {
            std::fwprintf(stderr, L"save failed: %ls\n", errors.GetText().GetString());
            return;
        }
        double saved = Seconds();
        CSettings read;
        // The existed flag is filled in by the load but is not checked here.
        bool existed = false;
        if (!LoadSettingsFile(path, read, existed, errors)) {
            std::fwprintf(stderr, L"load failed: %ls\n", errors.GetText().GetString());
            return;
        }
        double loaded = Seconds();
        saves.push_back(saved - start);
        loads.push_back(loaded - saved);
    }
    // The file is removed only after every round has succeeded; an early return leaves it in the
    // temp folder.
    DeleteFileW(path);
    std::printf("settings save: %.1f ms (median of %d; goal < 50 ms)\n", Median(saves) * 1000, ROUNDS);
    std::printf("settings load: %.1f ms (median of %d; goal < 50 ms)\n", Median(loads) * 1000, ROUNDS);
}

// Runs one statement. On failure it prints the statement with SQLite's message, or an empty text
// when there is none, then frees the message.
bool Exec(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), message ? message : "");
    sqlite3_free(message);
    return false;
}

// The previous version's tables and data file, as it wrote them.
bool WriteOldLibrary(const CString& dbPath, const CString& dataPath)
{
    sqlite3* db = nullptr;
    if (sqlite3_open16(dbPath.GetString(), &db) != SQLITE_OK) return false;
    // All tables and rows go into one transaction, so the 60 000 inserts are committed together.
    bool ok = Exec(db, "BEGIN") &&
              Exec(db, "CREATE TABLE userinfo2 (PATH TEXT, TEMPO TEXT, KEY TEXT, INST TEXT, GENRE TEXT, "
                       "RESERVED TEXT, MEMO TEXT, TAG TEXT)");
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<doc><contents>";
    // ok is part of each loop condition, so the first failing statement stops all further writes.
    for (int folder = 0; ok && folder < OLD_FOLDERS; ++folder) {
        std::string table = "contents2_" + std::to_string(folder);
        std::string dir = "D:\\Packs\\Pack " + std::to_string(folder) + "\\";
        // The data file gets one content entry per folder, for example id 3 with path
        // "D:\Packs\Pack 3" and name "Pack 3".
        xml += "<content id=\"" + std::to_string(folder) + "\" path=\"D:\\Packs\\Pack " + std::to_string(folder) +
               "\" name=\"Pack " + std::to_string(folder) + "\" time=\"2009-01-01 00:00:00\"/>";
        ok = Exec(db, "CREATE TABLE " + table + " (DIR TEXT, NAME TEXT, FILESIZE INTEGER, FILEDATE INTEGER, "
                      "DURATION REAL, CHANNELS INTEGER, SAMPLERATE INTEGER, SAMPLEBITS INTEGER, STEREO TEXT, "
                      "TEMPO TEXT, KEY TEXT, INST TEXT, GENRE TEXT, SNDID TEXT)");
        for (int i = 0; ok && i < OLD_ROWS / OLD_FOLDERS; ++i) {
            std::string name = "Loop " + std::to_string(i) + ".wav";
            ok = Exec(db, "INSERT INTO " + table + " VALUES ('" + dir + "', '" + name +
                              "', 100000, 130000000000000000, 2.5, 2, 44100, 16, 'S', '120', 'C', 'Drums', 'House', '')");
            // For i = 0, 5, …, 495 the row gets user values keyed by its full path, such as
            // "D:\Packs\Pack 3\Loop 5.wav".
            if (ok && i % 5 == 0)
                ok = Exec(db, "INSERT INTO userinfo2 VALUES ('" + dir + name + "', '128', 'Am', '', '', '', 'memo', 'tag')");
        }
    }
    // COMMIT runs only when every earlier statement succeeded. The handle is closed either way.
    ok = ok && Exec(db, "COMMIT");
    sqlite3_close(db);
    xml += "</contents><bookmarks/><trashes/></doc>\n";
    // The XML file is written even when the database part failed. The result is true only if both
    // parts succeeded.
    HANDLE file = CreateFileW(dataPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    ok = ok && WriteFile(file, xml.data(), static_cast<DWORD>(xml.size()), &written, nullptr);
    CloseHandle(file);
    return ok;
}

void BenchConversion(const CString& folder)
{
    CString dbPath = folder + L"\\bench-old.db";
    CString dataPath = folder + L"\\bench-old.xml";
    // The old database is deleted first because CREATE TABLE fails on tables left by an earlier
    // run. The XML file needs no deletion, since CREATE_ALWAYS overwrites it.
    DeleteFileW(dbPath);
    if (!WriteOldLibrary(dbPath, dataPath)) {
        std::fprintf(stderr, "could not write the old library\n");
        return;
    }
    CDataBase database;
    zel::CError errors;
    bool firstRun = false;
    double start = Seconds();
    // The timing covers opening the database plus the schema check. firstRun is filled in but not
    // read afterwards.
    bool ok = database.Open(dbPath, errors) && UpdateLibrarySchema(errors, database, firstRun, dataPath);
    double seconds = Seconds() - start;
    // The database is closed and both files are deleted before ok is checked, so a failed
    // conversion leaves no files behind.
    database.Close(errors);
    DeleteFileW(dbPath);
    DeleteFileW(dataPath);
    if (!ok) {
        std::fwprintf(stderr, L"conversion failed: %ls\n", errors.GetText().GetString());
        return;
    }
    // Rows per second is the fixed 50 000 divided by the elapsed time: 2.5 s gives 20 000 rows/s.
    std::printf("conversion of %d rows in %d folder tables: %.2f s, %.0f rows/s\n", OLD_ROWS, OLD_FOLDERS, seconds,
                OLD_ROWS / seconds);
}

} // namespace

int wmain()
{
    CComInitializer com;
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    CString folder = CString(temp);
    // GetTempPathW ends the path with a backslash. Trimming it lets the callers append "\\name"
    // without doubling the separator.
    folder.TrimRight(L"\\");
    BenchSettings(folder);
    BenchConversion(folder);
    return 0;
}

// Files per second of the folder scan over a folder tree, against a loop that
// only finds every file, opens it and reads its first 4 KB; the share of the
// scan's time spent setting the status text; and a rescan through the same
// item map. Usage: scan_bench GOAL FOLDER EXTENSION...
#include "../BenchSupport.h"
#include "ComInitializer.h"
#include "FolderScan.h"
#include "StatusProgress.h"

#include <objbase.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// The bare loop: every file below folder found, opened and its first 4 KB read.
void FindOpenRead(const std::wstring& folder, size_t& files)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring path = folder + L"\\" + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (std::wcscmp(data.cFileName, L".") != 0 && std::wcscmp(data.cFileName, L"..") != 0)
                FindOpenRead(path, files);
            continue;
        }
        if (OpenAndReadFirstBlock(path.c_str())) ++files;
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

class CAnyExtension : public IExtensionFilter {
public:
    bool IsSupportedFile(const CString&) const override { return true; }
};

// Adds up the time spent in the status line.
class CTimedProgress : public CStatusProgress {
public:
    void SetStatusText(const CString& text) override
    {
        double start = Seconds();
        CStatusProgress::SetStatusText(text);
        statusSeconds += Seconds() - start;
    }
    double statusSeconds = 0;
};

struct ScanRound {
    double seconds = 0, statusSeconds = 0;
    size_t items = 0;
};

ScanRound Scan(const CString& folder, const ExtensionSet& extensions, ListItemMap& items)
{
    CAnyExtension filter;
    CTimedProgress progress;
    double start = Seconds();
    UnreadableFolders unreadable;
    bool scanned =
        ScanSoundFolder(folder, extensions, filter, nullptr, nullptr, &items, &unreadable, &progress) != nullptr;
    ScanRound round{Seconds() - start, progress.statusSeconds, items.size()};
    if (!scanned) std::fwprintf(stderr, L"scan failed: %ls\n", progress.GetMessages().GetText().GetString());
    return round;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: scan_bench GOAL FOLDER EXTENSION...\n");
        return 2;
    }
    double goal = _wtof(argv[1]);
    CString folder = argv[2];
    ExtensionSet extensions(argv + 3, argv + argc);
    CComInitializer com;
    if (!com.Succeeded()) return 1;

    size_t files = 0;
    FindOpenRead(folder.str(), files);
    ListItemMap warm;
    Scan(folder, extensions, warm);

    std::vector<double> bare, scan, rescan, status;
    size_t items = 0;
    for (int round = 0; round < 3; ++round) {
        size_t found = 0;
        double start = Seconds();
        FindOpenRead(folder.str(), found);
        bare.push_back(found / (Seconds() - start));
        ListItemMap map;
        ScanRound first = Scan(folder, extensions, map);
        scan.push_back(first.items / first.seconds);
        status.push_back(100 * first.statusSeconds / first.seconds);
        ScanRound again = Scan(folder, extensions, map);
        rescan.push_back(first.items / again.seconds);
        items = first.items;
    }
    double b = Median(bare), s = Median(scan), r = Median(rescan);
    std::printf("files %zu, items %zu (median of 3 rounds)\n", files, items);
    std::printf("find + open + read 4 KB  %9.0f files/s\n", b);
    std::printf("scan                     %9.0f files/s   ratio %.2f (goal >= %.2f: %s)\n", s, s / b, goal,
                s / b >= goal ? "met" : "NOT met");
    std::printf("status text              %9.1f %% of the scan's time\n", Median(status));
    std::printf("rescan, same map         %9.0f files/s   %.1fx the first scan (goal >= 5: %s)\n", r, r / s,
                r / s >= 5 ? "met" : "NOT met");
    return 0;
}

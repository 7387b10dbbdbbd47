// Start-up of the real program with a generated library: from the process
// start to the content shown (the please-wait panel of the load gone and the
// window's thread idle again, so the tree and the selected folder have been
// painted), and the process's peak working set, each beside its goal.
// Usage: startup_bench.exe KORVID_EXE ITEMS FOLDERS GOAL_SECONDS GOAL_MB [ROUNDS]
// The library is written once; the program starts ROUNDS times (default 3)
// and the median time and the highest peak are reported.
#include "BenchSupport.h"
#include "ComInitializer.h"
#include "Files.h"
#include "LibraryFixture.h"
#include "Path.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

struct DialogSearch {
    DWORD processId;
    bool found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<DialogSearch*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (processId == search->processId && IsWindowVisible(window) && wcscmp(className, L"#32770") == 0) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

bool HasDialog(DWORD processId)
{
    DialogSearch search = {processId, false};
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Seconds from the start to the content shown; negative when it did not
// happen. windowShown: seconds to the main window, the part every start of
// the program under Wine costs before the load.
double TimeToContent(const PROCESS_INFORMATION& process, HWND& main, double& windowShown)
{
    double start = Seconds();
    bool panelSeen = false;
    for (;;) {
        if (Seconds() - start > 120) return -1;
        if (!main) {
            main = FindWindowW(nullptr, L"KORVID2.1");
            if (main) windowShown = Seconds() - start;
        }
        bool panel = HasDialog(process.dwProcessId);
        panelSeen = panelSeen || panel;
        if (main && panelSeen && !panel) break;
        Sleep(1);
    }
    DWORD_PTR result = 0;
    SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
    return Seconds() - start;
}

// The last folder selected, so its items are listed at start.
void WriteSettings(const CString& path, int folders)
{
    CString xml = L"<Settings><FolderView SelectedPath=\"" + GeneratedFolderPath(folders - 1) + L"\"/></Settings>";
    std::string bytes;
    for (int i = 0; i < xml.GetLength(); ++i) bytes += static_cast<char>(xml[i]);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

struct Round {
    double seconds = -1;
    double windowShown = 0;
    double peakMB = 0;
};

Round StartOnce(const CString& exe, const CString& profile)
{
    Round round;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    CString command = L"\"" + exe + L"\"";
    if (!CreateProcessW(exe, command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, profile, &startup, &process)) {
        std::fwprintf(stderr, L"cannot start %ls\n", exe.GetString());
        return round;
    }
    HWND main = nullptr;
    round.seconds = TimeToContent(process, main, round.windowShown);
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
    round.peakMB = memory.PeakWorkingSetSize / (1024.0 * 1024.0);
    if (main) PostMessageW(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return round;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 6 && argc != 7) {
        std::fwprintf(stderr, L"usage: startup_bench KORVID_EXE ITEMS FOLDERS GOAL_SECONDS GOAL_MB [ROUNDS]\n");
        return 2;
    }
    CComInitializer com;
    const int items = _wtoi(argv[2]);
    const int folders = _wtoi(argv[3]);
    const double goalSeconds = _wtof(argv[4]);
    const double goalMB = _wtof(argv[5]);
    const int rounds = argc == 7 ? std::max(1, _wtoi(argv[6])) : 3;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    CString profile;
    profile.Format(L"%lskorvid-startup-%d-%d", temp, items, folders);
    CreateDirectoryW(profile, nullptr);
    CString exe = zel::Combine(profile, L"Korvid.exe");
    CString database = zel::ChangeFileExt(exe, L".db");
    CString settings = zel::ChangeFileExt(exe, L".xml");
    DeleteFileW(database);
    zel::CError errors;
    if (!CopyFileW(argv[1], exe, FALSE) || !WriteGeneratedLibrary(database, items, folders, errors)) {
        std::fwprintf(stderr, L"cannot prepare the profile: %ls\n", errors.GetText().GetString());
        return 1;
    }
    std::vector<Round> done;
    for (int i = 0; i < rounds; ++i) {
        WriteSettings(settings, folders);
        Round round = StartOnce(exe, profile);
        if (round.seconds < 0) {
            std::printf("%d items in %d folders: the content was not shown\n", items, folders);
            return 1;
        }
        std::printf("  round %d: content shown after %.2f s (main window after %.2f s), peak working set %.1f MB\n",
                    i + 1, round.seconds, round.windowShown, round.peakMB);
        std::fflush(stdout);
        done.push_back(round);
    }
    std::sort(done.begin(), done.end(), [](const Round& a, const Round& b) { return a.seconds < b.seconds; });
    const Round& median = done[done.size() / 2];
    double peak = 0;
    for (const Round& round : done) peak = std::max(peak, round.peakMB);
    std::printf("%d items in %d folders: content shown after %.2f s, median of %d (main window after %.2f s, load and "
                "paint %.2f s; goal <= %.1f s: %s), peak working set %.1f MB (goal <= %.0f MB: %s)\n",
                items, folders, median.seconds, rounds, median.windowShown, median.seconds - median.windowShown,
                goalSeconds, median.seconds <= goalSeconds ? "met" : "NOT met", peak, goalMB,
                peak <= goalMB ? "met" : "NOT met");
    return 0;
}

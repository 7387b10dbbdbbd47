// Start-up benchmark, run under Wine: how long Korvid.exe takes from its
// start until its frame is shown and painted (every window of it without a
// pending paint), beside the minimal window program started the same way;
// and how long Korvid takes to end after the Exit command.
// Usage: frame_bench KORVID_EXE MINIMAL_EXE [ROUNDS]
#include "BenchSupport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const UINT EXIT_COMMAND = 40021;

struct Target {
    const wchar_t* exe;
    const wchar_t* windowClass;
};

BOOL CALLBACK CheckChildPainted(HWND child, LPARAM data)
{
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(data) = false;
        return FALSE;
    }
    return TRUE;
}

bool Painted(HWND window)
{
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    bool painted = true;
    EnumChildWindows(window, CheckChildPainted, reinterpret_cast<LPARAM>(&painted));
    return painted;
}

struct Times {
    double shown = 0;  // from the start until the window is shown and painted
    double gone = 0;   // from the close request until the window is destroyed
    double ended = 0;  // from the close request until the process ended
};

bool Round(const Target& target, bool useExitCommand, Times& times)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    std::wstring command = L"\"" + std::wstring(target.exe) + L"\"";
    const double start = Seconds();
    if (!CreateProcessW(target.exe, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    HWND window = nullptr;
    for (;;) {
        window = FindWindowW(target.windowClass, nullptr);
        if (window && IsWindowVisible(window) && Painted(window)) break;
        if (Seconds() - start > 60) break;
        Sleep(1);
    }
    times.shown = Seconds() - start;
    const double closing = Seconds();
    if (useExitCommand)
        PostMessageW(window, WM_COMMAND, EXIT_COMMAND, 0);
    else
        PostMessageW(window, WM_CLOSE, 0, 0);
    while (IsWindow(window) && Seconds() - closing < 60) Sleep(1);
    times.gone = Seconds() - closing;
    const bool finished = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    times.ended = Seconds() - closing;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return window && finished;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: frame_bench KORVID_EXE MINIMAL_EXE [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 3 ? _wtoi(argv[3]) : 5;
    const Target korvid = {argv[1], L"KorvidMainFrame"};
    const Target minimal = {argv[2], L"MinimalWindow"};

    std::vector<Times> korvidTimes, minimalTimes;
    for (int i = 0; i < rounds; ++i) {
        Times times;
        if (!Round(minimal, false, times)) return std::fprintf(stderr, "minimal program failed\n"), 1;
        minimalTimes.push_back(times);
        if (!Round(korvid, true, times)) return std::fprintf(stderr, "Korvid failed\n"), 1;
        korvidTimes.push_back(times);
        // Single starts vary by a few hundred milliseconds under Wine.
        std::printf("round %d: minimal window %.0f ms, Korvid %.0f ms\n", i + 1, minimalTimes.back().shown * 1000,
                    times.shown * 1000);
    }
    auto median = [](const std::vector<Times>& all, double Times::*field) {
        std::vector<double> values;
        for (const Times& times : all) values.push_back(times.*field * 1000);
        return Median(values);
    };
    const double k = median(korvidTimes, &Times::shown), m = median(minimalTimes, &Times::shown);
    std::printf("start to frame painted (empty library), median of %d: Korvid %.0f ms, minimal window %.0f ms, "
                "ratio %.2f (goal <= 1.5)\n",
                rounds, k, m, k / m);
    // Wine takes its own time to report another process's window gone; the
    // minimal window's figure is that floor.
    const double gone = median(korvidTimes, &Times::gone), floor = median(minimalTimes, &Times::gone);
    std::printf("exit after command 40021, median of %d: Korvid's own shutdown %.0f ms (goal < 1000 ms) = frame "
                "gone %.0f ms - the minimal window's %.0f ms after WM_CLOSE; process ended %.0f ms (minimal %.0f "
                "ms)\n",
                rounds, gone - floor, gone, floor, median(korvidTimes, &Times::ended),
                median(minimalTimes, &Times::ended));
    return 0;
}

// The file mover under its progress dialog: 10 000 small files on one volume
// and across volumes (files per second, and the longest gap between two ticks
// of a 10 ms timer on the user-interface thread), 500 and 5 000 replacements
// under Yes to All, and one 1 GiB file across volumes against a plain copy by
// the same Wine. The other volume is Wine's root drive on tmpfs. Run by hand:
// bench/ui/mover.sh
#include "../BenchSupport.h"
#include "ConfirmFileOperationDialog.h"
#include "Files.h"
#include "MoveFileDialog.h"
#include "Path.h"
#include "TextTable.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// What the user-interface thread's timer saw while the dialog ran. Hiding an
// active captioned window costs Wine about 2 s without a window manager: the
// gap that spans the replace question's closing is kept apart, and the work
// ends at the last tick before the progress dialog's own closing.
struct Ticks {
    double last = 0;
    double longestGap = 0;
    double questionGap = 0;
    bool answered = false;
};
Ticks g_ticks;

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD)
{
    const double now = Seconds();
    if (g_ticks.last > 0) {
        double& gap = g_ticks.answered ? g_ticks.questionGap : g_ticks.longestGap;
        gap = std::max(gap, now - g_ticks.last);
    }
    g_ticks.answered = false;
    g_ticks.last = now;
    // Yes to All, once the question shows.
    if (HWND question = ::FindWindowW(L"#32770", texts[17][0])) {
        ::PostMessageW(question, WM_COMMAND, CConfirmFileOperationDialog::IDC_YES_TO_ALL, 0);
        g_ticks.answered = true;
    }
}

struct Run {
    // Until the dialog has gone, and until its last tick.
    double seconds;
    double workSeconds;
    double longestGapMs;
    double questionGapMs;
    size_t moved;
};

Run Move(const std::vector<CMoveFileEntry>& job)
{
    CMoveFileDialog dialog(job);
    g_ticks = Ticks();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, OnTick);
    const double start = Seconds();
    dialog.DoModal(nullptr);
    const double seconds = Seconds() - start;
    ::KillTimer(nullptr, timer);
    if (!dialog.GetMessages().GetText().IsEmpty())
        std::printf("  mover reported: %ls\n", dialog.GetMessages().GetText().GetString());
    return {seconds, g_ticks.last - start, g_ticks.longestGap * 1000, g_ticks.questionGap * 1000,
            dialog.GetResult().moved.size()};
}

void WriteFile(const CString& path, size_t bytes)
{
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::vector<char> block(std::min<size_t>(bytes, 1 << 20), 'x');
    for (size_t left = bytes; left > 0;) {
        const DWORD chunk = static_cast<DWORD>(std::min(left, block.size()));
        DWORD written = 0;
        ::WriteFile(file, block.data(), chunk, &written, nullptr);
        left -= chunk;
    }
    ::CloseHandle(file);
}

// count small files in folder\name, named f00000...
CString MakeFiles(const CString& folder, const wchar_t* name, int count)
{
    const CString path = zel::Combine(folder, name);
    zel::ForceDirectories(path);
    for (int i = 0; i < count; ++i) {
        CString file;
        file.Format(L"f%05d.wav", i);
        WriteFile(zel::Combine(path, file), 1024);
    }
    return path;
}

void RemoveTree(const CString& folder)
{
    WIN32_FIND_DATAW found = {};
    HANDLE find = ::FindFirstFileW(zel::Combine(folder, L"*"), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const CString name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const CString path = zel::Combine(folder, name);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else ::DeleteFileW(path);
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(folder);
}

void SmallFiles(const char* label, const CString& here, const CString& there)
{
    const int count = 10000;
    const CString source = MakeFiles(here, L"small", count);
    const CString destination = zel::Combine(there, L"small-moved");
    const Run run = Move({{source, destination}});
    std::printf("%-34s %6zu files %6.0f files/s (%.0f with the closing)   longest tick gap %6.1f ms (goal <= 120 ms)\n",
                label, run.moved, run.moved / run.workSeconds, run.moved / run.seconds, run.longestGapMs);
    RemoveTree(source);
    RemoveTree(destination);
}

double Replacements(const CString& folder, int count)
{
    const CString source = MakeFiles(folder, L"replacing", count);
    const CString destination = MakeFiles(folder, L"replaced", count);
    const Run run = Move({{source, destination}});
    std::printf("replace %5d files under Yes to All  %7.2f s (%.2f s with the closing)   longest tick gap %6.1f ms"
                " (%.1f ms across the question's closing)\n",
                count, run.workSeconds, run.seconds, run.longestGapMs, run.questionGapMs);
    RemoveTree(source);
    RemoveTree(destination);
    return run.workSeconds;
}

void BigFile(const CString& here, const CString& there)
{
    const size_t size = size_t(1) << 30;
    const CString source = zel::Combine(here, L"big.wav");
    const CString destination = zel::Combine(there, L"big.wav");
    WriteFile(source, size);
    double start = Seconds();
    ::CopyFileW(source, destination, FALSE);
    const double copy = Seconds() - start;
    ::DeleteFileW(destination);
    // Wine's own move across volumes, as the mover calls it, without the dialog.
    start = Seconds();
    ::MoveFileWithProgressW(source, destination, nullptr, nullptr, MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH);
    const double plainMove = Seconds() - start;
    ::DeleteFileW(destination);
    WriteFile(source, size);
    const Run run = Move({{source, destination}});
    std::printf("1 GiB across volumes: move %.2f s (%.2f s with the closing), plain copy %.2f s: %.2f of the copy's speed"
                " (goal >= 0.8); Wine's own move without the dialog %.2f s; longest tick gap %.1f ms\n",
                run.workSeconds, run.seconds, copy, copy / run.workSeconds, plainMove, run.longestGapMs);
    ::DeleteFileW(source);
    ::DeleteFileW(destination);
}

} // namespace

int main()
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const CString here = zel::Combine(temp, L"mover-bench");
    const CString there = L"Z:\\dev\\shm\\korvid-mover-bench";
    RemoveTree(here);
    RemoveTree(there);
    zel::ForceDirectories(here);
    zel::ForceDirectories(there);

    SmallFiles("10 000 small files, one volume", here, here);
    SmallFiles("10 000 small files, across volumes", here, there);
    const double few = Replacements(here, 500);
    const double many = Replacements(here, 5000);
    std::printf("5 000 replacements took %.1fx the time of 500 (goal <= 12x)\n", many / few);
    BigFile(here, there);

    RemoveTree(here);
    RemoveTree(there);
    return 0;
}

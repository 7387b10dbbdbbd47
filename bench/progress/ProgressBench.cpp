// A scan-like job of 100 000 steps (each reads the attributes of a file, as
// the folder scan examines one file, and reports its path with
// SetStatusText) under CStatusProgressDialog, against the same job on a
// plain thread reporting to nothing. Figures: the job's own time (median of
// five runs each, side by side) and the overhead in percent; also the whole
// DoModal, which adds the dialog's opening and closing.
// Run by hand: scripts/wine-run.sh .../progress_bench.exe
#include "StatusProgressDialog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int STEPS = 100000;
constexpr int FILES = 100;
constexpr int RUNS = 5;

typedef std::chrono::steady_clock Clock;

class CNullProgress : public IThreadProgress {
public:
    zel::CError GetMessages() const override { return zel::CError(); }
    bool IsFailed() const override { return false; }
    void AddMessage(const CString&) override {}
    void SetFailed(bool) override {}
    void SetStatusText(const CString&) override {}
    bool IsCancelRequested() const override { return false; }
};

CString folder;

// Returns the job's own time in milliseconds.
double Job(IThreadProgress* progress)
{
    const Clock::time_point start = Clock::now();
    WIN32_FILE_ATTRIBUTE_DATA data;
    for (int i = 0; i < STEPS && !progress->IsCancelRequested(); ++i) {
        CString path;
        path.Format(L"%s\\sound %03d.wav", folder.GetString(), i % FILES);
        ::GetFileAttributesExW(path, GetFileExInfoStandard, &data);
        progress->SetStatusText(path);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    folder.Format(L"%sprogress_bench_%lu", temp, ::GetCurrentProcessId());
    ::CreateDirectoryW(folder, nullptr);
    for (int i = 0; i < FILES; ++i) {
        CString path;
        path.Format(L"%s\\sound %03d.wav", folder.GetString(), i);
        HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::CloseHandle(file);
    }

    std::vector<double> plain, dialogJob, dialogTotal;
    for (int run = 0; run < RUNS; ++run) {
        double alone = 0;
        std::thread worker([&] {
            CNullProgress none;
            alone = Job(&none);
        });
        worker.join();
        plain.push_back(alone);

        CStatusProgressDialog<double> dialog(L"progress_bench");
        dialog.m_job = [&dialog] { return Job(&dialog); };
        const Clock::time_point start = Clock::now();
        dialog.DoModal(nullptr);
        dialogTotal.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        dialogJob.push_back(dialog.GetResult());
    }

    for (int i = 0; i < FILES; ++i) {
        CString path;
        path.Format(L"%s\\sound %03d.wav", folder.GetString(), i);
        ::DeleteFileW(path);
    }
    ::RemoveDirectoryW(folder);

    const double base = Median(plain);
    const double under = Median(dialogJob);
    std::printf("%d steps, median of %d runs\n", STEPS, RUNS);
    std::printf("job alone:               %8.1f ms\n", base);
    std::printf("job under the dialog:    %8.1f ms  (overhead %+.1f %%)\n", under, (under / base - 1) * 100);
    std::printf("whole DoModal:           %8.1f ms\n", Median(dialogTotal));
    return 0;
}

// Waveform benchmark, run under Wine by bench/waveform/waveform.sh.
//   waveform_bench rows FOLDER: requests every file of the folder from the
//     factory at once and prints waveforms per second until all are taken.
//   waveform_bench selected TARGET FOLDER: the target's compute time alone,
//     then the time to its waveform when it is selected behind the folder's
//     files, all queued.
//   waveform_bench memory FILE: computes the file's waveform and prints its
//     seconds and the megabytes of its 8-bit stereo PCM; the script measures
//     the process's peak memory (Wine's own counters do not follow the heap).
//   waveform_bench peaks FILE: ComputePeaks over a mapped WAV file against a
//     plain pass that reads every sample of the same mapping, in MB/s.
#include "SoundFileChunks.h"
#include "Text.h"
#include "WaveformFactory.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double NowMs()
{
    LARGE_INTEGER counter;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Takes results until every path in wanted arrived (or 10 minutes passed);
// the time of the last arrival of target, when given.
size_t Collect(CWaveformFactory& factory, size_t wanted, const CString* target = nullptr, double* targetAt = nullptr)
{
    size_t taken = 0;
    double deadline = NowMs() + 600000;
    while (taken < wanted && NowMs() < deadline) {
        CWaveformFactory::Results results;
        if (!factory.TakeResults(results)) {
            Sleep(1);
            continue;
        }
        double now = NowMs();
        for (const auto& result : results) {
            ++taken;
            if (target && result.first == *target && targetAt) {
                *targetAt = now;
                return taken;
            }
        }
    }
    return taken;
}

// The files of a folder (a command line could not hold a thousand paths).
std::vector<CString> FilesOf(const CString& folder)
{
    std::vector<CString> files;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(folder + L"\\*", &found);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + L"\\" + found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return files;
}

int Rows(const wchar_t* folder)
{
    std::vector<CString> files = FilesOf(folder);
    CWaveformFactory factory;
    double start = NowMs();
    for (const CString& file : files) factory.Request(file, false, 3000, 0);
    size_t taken = Collect(factory, files.size());
    double seconds = (NowMs() - start) / 1000.0;
    std::printf("%zu waveforms in %.2f s: %.1f waveforms/s\n", taken, seconds, taken / seconds);
    return 0;
}

int Selected(const wchar_t* target, const wchar_t* folder)
{
    std::vector<CString> queued = FilesOf(folder);
    int count = static_cast<int>(queued.size());
    CString key = zel::LowerCase(target);
    // Its compute time alone: the best of three, each in a fresh factory.
    double alone = 1e9;
    for (int round = 0; round < 3; ++round) {
        CWaveformFactory factory;
        double start = NowMs();
        factory.Request(target, false, 3000, 0);
        double at = 0;
        Collect(factory, 1, &key, &at);
        alone = std::min(alone, at - start);
    }
    CWaveformFactory factory;
    for (const CString& file : queued) factory.Request(file, false, 3000, 0);
    Sleep(200);  // the worker is busy with the queue
    double start = NowMs();
    factory.SetSelectedPath(target);
    factory.Request(target, false, 3000, 0);
    double at = 0;
    Collect(factory, count + 1, &key, &at);
    std::printf("selected file's waveform: alone %.1f ms, behind %d queued %.1f ms (goal: within %.1f ms)\n", alone,
                count, at - start, alone + 50.0);
    return 0;
}

int Memory(const wchar_t* path)
{
    CWaveformFactory::CParams request(zel::LowerCase(path), path, false, 3000, 0);
    WaveformPtr waveform = CWaveformFactory::ComputeWaveform(request, nullptr);
    // The script reads the process's peak memory; 8-bit stereo PCM of the
    // whole sound is what the MP3 path holds at most.
    std::printf("%.0f %.1f\n", waveform->duration, waveform->duration * 44100 * 2 / 1e6);
    return 0;
}

int Peaks(const wchar_t* path)
{
    WAVEFORMATEX format = {};
    DWORD offset = 0;
    DWORD size = 0;
    int bigEndian = 0;
    HANDLE file = ReadSoundFileChunks(path, format, offset, size, bigEndian);
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const BYTE* view = static_cast<const BYTE*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    if (!view) return 1;
    const BYTE* data = view + offset;
    const SHORT* samples = reinterpret_cast<const SHORT*>(data);
    CWaveformFactory::CParams request(L"x.wav", L"x.wav", false, 3000, 0);
    double plain = 1e9;
    double peaks = 1e9;
    volatile long long sink = 0;
    for (int round = 0; round < 5; ++round) {
        double start = NowMs();
        long long sum = 0;
        for (DWORD i = 0; i < size / 2; ++i) sum += samples[i];
        sink = sink + sum;
        plain = std::min(plain, NowMs() - start);
        start = NowMs();
        WaveformPtr waveform = CWaveformFactory::ComputePeaks(data, size, format, bigEndian != 0, request);
        peaks = std::min(peaks, NowMs() - start);
    }
    double mb = size / 1e6;
    std::printf("ComputePeaks %.0f MB/s, plain pass over the mapping %.0f MB/s: ratio %.2f (goal: at least 0.8)\n",
                mb / peaks * 1000, mb / plain * 1000, plain / peaks);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(file);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"rows" && argc == 3) return Rows(argv[2]);
    if (mode == L"selected" && argc == 4) return Selected(argv[2], argv[3]);
    if (mode == L"memory" && argc == 3) return Memory(argv[2]);
    if (mode == L"peaks" && argc == 3) return Peaks(argv[2]);
    std::fwprintf(stderr, L"usage: waveform_bench rows FOLDER | selected TARGET FOLDER | memory FILE | peaks FILE\n");
    return 2;
}

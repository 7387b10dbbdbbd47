// Per-file time of ReadSoundFileChunks (with tags) over every file of a
// folder, against a loop that only opens each file and reads its first 4 KB.
// Usage: chunk_bench FOLDER
#include "../BenchSupport.h"
#include "SoundFileChunks.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Collects the plain files of one folder level, without recursing, and skips every directory entry
// (including . and ..). A folder that cannot be opened gives an empty list, which wmain turns into
// exit code 1.
std::vector<std::wstring> ListFiles(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + L"\\" + data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return files;
}

// Microseconds per file of one pass.
double Pass(const std::vector<std::wstring>& files, const std::function<void(const std::wstring&)>& visit)
{
    // Averages over the whole pass, so 5 files visited in 0.01 s give 2000 us per file. It divides
    // by files.size(), so callers must pass a non-empty list, as wmain does.
    double start = Seconds();
    for (const std::wstring& file : files) visit(file);
    return (Seconds() - start) * 1e6 / files.size();
}

// Shared by both visitors and reset after warm-up. A file that fails every time adds 10 over the
// five rounds, once per pass of each visitor.
int failures = 0;

void ReadChunks(const std::wstring& path)
{
    WAVEFORMATEX format;
    DWORD offset, size;
    int bigEndian;
    CSoundFileTags tags;
    // The owner of the handle lives only inside the try block. Only std::runtime_error is counted;
    // any other exception ends the program.
    try {
        CHandleOwner file(ReadSoundFileChunks(path.c_str(), format, offset, size, bigEndian, &tags));
    } catch (const std::runtime_error&) {
        ++failures;
    }
}

void OpenAndRead(const std::wstring& path)
{
    if (!OpenAndReadFirstBlock(path.c_str())) ++failures;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: chunk_bench FOLDER\n");
        return 2;
    }
    std::vector<std::wstring> files = ListFiles(argv[1]);
    if (files.empty()) return 1;
    // One warm-up pass each, then alternating rounds.
    Pass(files, OpenAndRead);
    Pass(files, ReadChunks);
    // Failures from the warm-up passes are discarded with their timings.
    failures = 0;
    std::vector<double> chunks, baseline;
    for (int round = 0; round < 5; ++round) {
        baseline.push_back(Pass(files, OpenAndRead));
        chunks.push_back(Pass(files, ReadChunks));
    }
    // A ratio above 1 means chunk reading costs more per file than the plain open and read.
    double c = Median(chunks), b = Median(baseline);
    std::printf("files %zu, failures %d\n", files.size(), failures);
    std::printf("ReadSoundFileChunks  %8.1f us/file (median of 5)\n", c);
    std::printf("open + read 4 KB     %8.1f us/file (median of 5)\n", b);
    std::printf("ratio                %8.2f\n", c / b);
    return 0;
}

// Decoding speed through CSoundSource, as the player reads: every file to
// its end, 4410 frames at a time. Prints, per file, its length and the times
// real time reached (best of three).
// Usage: decode_bench FILE...
#include "../BenchSupport.h"
#include "SoundSource.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    std::vector<float> left(4410), right(4410);
    float* destination[2] = {left.data(), right.data()};
    for (int i = 1; i < argc; ++i) {
        double best = 0, length = 0;
        for (int round = 0; round < 3; ++round) {
            try {
                double start = Seconds();
                CSoundSource source(argv[i]);
                unsigned long long frames = 0;
                for (DWORD got; (got = source.Read(4410, destination)) > 0;) frames += got;
                double elapsed = Seconds() - start;
                length = static_cast<double>(frames) / source.GetFormat().nSamplesPerSec;
                best = std::max(best, length / elapsed);
            } catch (const std::exception&) {
                std::fwprintf(stderr, L"%ls: cannot be decoded\n", argv[i]);
                return 1;
            }
        }
        std::wprintf(L"%ls %.2f %.1f\n", argv[i], length, best);
    }
    return 0;
}

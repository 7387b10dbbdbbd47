// Playback benchmark, run under Wine by bench/audio/playback.sh with a paced sink.
//   playback_bench latency REPEATS FILE: auditions REPEATS items of one play
//     list, all FILE, one after the other as a user steps down a list, each
//     from silence: every item but the first was opened ahead while the one
//     before it played. Prints "play WALLTIME" (100 ns units since 1601, the
//     clock the recorder also reads) at every such Play ("first WALLTIME" for
//     the first item), and the in-process time from Play to the first render
//     that carried sound.
//   playback_bench cold REPEATS FILE: the same for FILE played REPEATS times
//     outside any play list: each Play opens the file.
//   playback_bench baseline REPEATS: the same for a bare DirectSound buffer
//     that holds a 440 Hz tone before Play: what Wine and the sink add alone.
//   playback_bench playlist FILE...: plays the files as one play list with
//     interval 0; prints the render-callback time per tick, the underruns
//     (ticks that came more than the buffer's length after the previous one)
//     and the gaps (ticks short of sound after the first sound while an item
//     was still current: a source not ready or a decoder behind).
#include "DsndPlayer.h"
#include "Player.h"
#include "SoundPlaySource.h"
#include "TextTable.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

LONGLONG Counter()
{
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

double CounterMs(LONGLONG ticks)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

// The system time with sub-millisecond resolution (Windows 8 and later, and Wine).
ULONGLONG WallTime()
{
    using PreciseTime = void(WINAPI*)(FILETIME*);
    static auto precise = reinterpret_cast<PreciseTime>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    FILETIME time;
    if (precise)
        precise(&time);
    else
        GetSystemTimeAsFileTime(&time);
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The real output, with the player's callback timed on the render thread.
class CTimedOutput : public IAudioOutput {
public:
    explicit CTimedOutput(HWND window) : output_(window)
    {
        callbackTicks.reserve(1 << 16);
        gapTicks.reserve(1 << 16);
    }
    bool Initialize() override { return output_.Initialize(); }
    void SetRenderCallback(RenderCallback callback) override
    {
        output_.SetRenderCallback([this, callback](float* const* channels, int count, DWORD frames, CRenderState state) {
            LONGLONG begin = Counter();
            DWORD kept = callback ? callback(channels, count, frames, state) : 0;
            if (state != RS_RENDER) return kept;
            LONGLONG end = Counter();
            if (measuring) {
                callbackTicks.push_back(end - begin);
                if (lastTick) gapTicks.push_back(begin - lastTick);
                // After the callback, as the output takes the player's lock: in the lock order.
                if (firstSound && kept < frames && isPlaying && isPlaying()) ++shortTicks;
            }
            lastTick = begin;
            if (!firstSound) {
                for (DWORD i = 0; i < frames; ++i)
                    if (channels[0][i] != 0.0f || channels[1][i] != 0.0f) {
                        firstSound = end;
                        break;
                    }
            }
            return kept;
        });
    }
    void SetVolume(double volume) override { output_.SetVolume(volume); }
    bool SetFrequency(DWORD hz) override { return output_.SetFrequency(hz); }
    DWORD GetFrequency() override { return output_.GetFrequency(); }
    bool Start() override { return output_.Start(); }
    void Stop() override { output_.Stop(); }
    bool Reset() override { return output_.Reset(); }
    DWORD GetBufferFrames() const override { return output_.GetBufferFrames(); }

    // Written by the render thread; read once it no longer writes them.
    std::vector<LONGLONG> callbackTicks;
    std::vector<LONGLONG> gapTicks;
    std::atomic<LONGLONG> firstSound{0};
    std::atomic<bool> measuring{false};
    // Whether an item is current; set before measuring.
    std::function<bool()> isPlaying;
    int shortTicks = 0;

private:
    CDsndPlayer output_;
    LONGLONG lastTick = 0;
};

struct Bench {
    HWND window = CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    CTimedOutput* output = nullptr;
    CPlayer player;

    Bench() : player(Services(this))
    {
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        zel::CError error;
        if (!player.Initialize(window, error)) {
            std::fwprintf(stderr, L"%ls\n", error.GetText().GetString());
            ExitProcess(1);
        }
        player.SetVolume(1.0);
    }

    static CPlayerServices Services(Bench* bench)
    {
        CPlayerServices services = CPlayerServices::System();
        services.createOutput = [bench](HWND window) {
            auto output = std::make_unique<CTimedOutput>(window);
            bench->output = output.get();
            return std::unique_ptr<IAudioOutput>(std::move(output));
        };
        return services;
    }

    void WaitUntilIdle()
    {
        while (player.GetCurrentItem()) Sleep(2);
    }
};

void PrintSpread(const char* name, std::vector<double> values)
{
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    std::printf("%s: n %zu, median %.3f ms, p99 %.3f ms, worst %.3f ms\n", name, values.size(), values[values.size() / 2],
                values[values.size() * 99 / 100], values.back());
}

// Plays item from silence, prints its wall time after tag, and returns the
// in-process time to its first sound (0 when none was rendered).
double PlayFromSilence(Bench& bench, const PlayItemPtr& item, const char* tag)
{
    Sleep(400);  // silence before each start, so that the recorder sees an onset
    bench.output->firstSound = 0;
    LONGLONG begin = Counter();
    ULONGLONG wall = WallTime();
    bench.player.Play(item, 0.0);
    std::printf("%s %llu\n", tag, wall);
    std::fflush(stdout);
    // Until the item ends: the player moves on to the next item or to none.
    while (bench.player.GetCurrentItem() == item) Sleep(2);
    LONGLONG first = bench.output->firstSound;
    return first ? CounterMs(first - begin) : 0.0;
}

int Latency(int repeats, const wchar_t* path, bool inList)
{
    Bench bench;
    CPlayer::PlayList list;
    for (int i = 0; i < repeats; ++i) list.push_back(std::make_shared<CPlayItem>(i, path, 0.0));
    if (inList) {
        bench.player.SetPlayList(list);
        // Long enough that no item follows by itself: each one starts by Play.
        bench.player.SetAutoPlayInterval(60000);
    }
    std::vector<double> inProcess;
    for (int i = 0; i < repeats; ++i) {
        // Outside a list every Play opens the file: the same item serves.
        const PlayItemPtr& item = inList ? list[i] : list.front();
        bool first = inList && i == 0;
        double ms = PlayFromSilence(bench, item, first ? "first" : "play");
        if (ms > 0 && first) std::printf("first item, opened on Play: %.3f ms in process\n", ms);
        if (ms > 0 && !first) inProcess.push_back(ms);
    }
    bench.player.Stop();
    Sleep(400);
    PrintSpread("Play to first sound rendered (in process)", inProcess);
    return 0;
}

int Baseline(int repeats)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    IDirectSound8* device = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &device, nullptr)) ||
        FAILED(device->SetCooperativeLevel(window, DSSCL_PRIORITY)))
        return 1;
    const DWORD frames = 44100 * 3 / 10;
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = frames * 4;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr))) return 1;
    void* data = nullptr;
    DWORD bytes = 0;
    buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    auto* samples = static_cast<SHORT*>(data);
    for (DWORD i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] = static_cast<SHORT>(16000 * std::sin(2 * 3.14159265358979 * 440 * i / 44100));
    buffer->Unlock(data, bytes, nullptr, 0);
    for (int i = 0; i < repeats; ++i) {
        Sleep(400);
        buffer->SetCurrentPosition(0);
        ULONGLONG wall = WallTime();
        buffer->Play(0, 0, 0);
        std::printf("play %llu\n", wall);
        std::fflush(stdout);
        Sleep(300);
    }
    Sleep(400);
    buffer->Release();
    device->Release();
    return 0;
}

int PlayList(int count, wchar_t** paths)
{
    Bench bench;
    CPlayer::PlayList list;
    for (int i = 0; i < count; ++i) list.push_back(std::make_shared<CPlayItem>(i, paths[i], 0.0));
    bench.player.SetPlayList(list);
    bench.player.SetAutoPlayInterval(0);
    Sleep(200);
    bench.output->isPlaying = [&bench] { return bench.player.GetCurrentItem() != nullptr; };
    bench.output->measuring = true;
    bench.player.Play(list.front(), 0.0);
    bench.WaitUntilIdle();
    bench.output->measuring = false;
    Sleep(200);

    std::vector<double> callbacks;
    for (LONGLONG ticks : bench.output->callbackTicks) callbacks.push_back(CounterMs(ticks));
    std::vector<double> gaps;
    int underruns = 0;
    for (LONGLONG ticks : bench.output->gapTicks) {
        gaps.push_back(CounterMs(ticks));
        if (gaps.back() > 100.0) ++underruns;
    }
    std::printf("play list of %d files, interval 0\n", count);
    PrintSpread("render callback per tick", callbacks);
    PrintSpread("time between ticks", gaps);
    std::printf("underruns (ticks more than 100 ms apart): %d\n", underruns);
    std::printf("gaps (ticks short of sound while an item was current): %d\n", bench.output->shortTicks);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"latency" && argc == 4) return Latency(_wtoi(argv[2]), argv[3], true);
    if (mode == L"cold" && argc == 4) return Latency(_wtoi(argv[2]), argv[3], false);
    if (mode == L"baseline" && argc == 3) return Baseline(_wtoi(argv[2]));
    if (mode == L"playlist" && argc > 2) return PlayList(argc - 2, argv + 2);
    std::fwprintf(stderr, L"usage: playback_bench latency|cold REPEATS FILE | baseline REPEATS | playlist FILE...\n");
    return 2;
}

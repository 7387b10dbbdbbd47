// Fakes that let CPlayer run without a device: an output rendered on demand,
// sources of a fixed length and value, a clock the test moves, and a window
// that collects the posted item-changed messages.
#pragma once

#include "IDecoder.h"
#include "Player.h"

#include <atomic>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class FakeDecoder : public IDecoder {
public:
    explicit FakeDecoder(std::vector<DWORD>& destroyedOn) : destroyedOn_(destroyedOn) {}
    ~FakeDecoder() override { destroyedOn_.push_back(GetCurrentThreadId()); }
    WAVEFORMATEX GetFormat() const override { return WAVEFORMATEX{}; }
    bool IsFinished() const override { return true; }
    double GetDuration() const override { return 0.0; }
    void Seek(double&) override {}
    DWORD Read(void*, DWORD, const HANDLE*, DWORD, bool*) override { return 0; }

private:
    std::vector<DWORD>& destroyedOn_;
};

// A file as the fakes know it: its rate, its length and the value of every sample.
struct FakeFile {
    DWORD rate = 44100;
    DWORD frames = 0;
    float value = 0.0f;
};

class FakeSource : public IPlaySource {
public:
    // decoded: how far its decoder has got; reads that do not wait stop there.
    FakeSource(const FakeFile& file, std::vector<DWORD>& destroyedOn, const std::atomic<DWORD>& decoded)
        : file_(file), decoder_(new FakeDecoder(destroyedOn)), decoded_(decoded) {}
    DWORD GetSampleRate() const override { return file_.rate; }
    double GetPosition() const override { return static_cast<double>(position_) / file_.rate; }
    void Seek(double& seconds) override
    {
        DWORD frame = seconds <= 0 ? 0 : static_cast<DWORD>(seconds * file_.rate);
        position_ = frame < file_.frames ? frame : file_.frames;
        seconds = GetPosition();
    }
    DWORD Read(DWORD frames, float* const destination[2], bool* starved) override
    {
        DWORD end = file_.frames;
        if (starved) {
            *starved = false;
            if (decoded_ < end) {
                end = decoded_ > position_ ? decoded_.load() : position_;
                *starved = end - position_ < frames;
            }
        }
        DWORD n = end - position_ < frames ? end - position_ : frames;
        for (DWORD i = 0; i < n; ++i) destination[0][i] = destination[1][i] = file_.value;
        position_ += n;
        return n;
    }

private:
    FakeFile file_;
    DWORD position_ = 0;
    std::unique_ptr<IDecoder> decoder_;
    const std::atomic<DWORD>& decoded_;
};

class FakeOutput : public IAudioOutput {
public:
    struct State {
        RenderCallback callback;
        DWORD frequency = 44100;
        std::set<DWORD> refusedRates;
        std::vector<DWORD> frequencies;  // every successful SetFrequency
        std::vector<double> volumes;
        int resets = 0;
        bool startFails = false;
        std::function<void()> onReset;   // runs inside Reset, as a render tick could
    };

    explicit FakeOutput(State& state) : state_(state) {}
    bool Initialize() override { return true; }
    void SetRenderCallback(RenderCallback callback) override { state_.callback = std::move(callback); }
    void SetVolume(double volume) override { state_.volumes.push_back(volume); }
    bool SetFrequency(DWORD hz) override
    {
        if (state_.refusedRates.count(hz)) return false;
        state_.frequency = hz;
        state_.frequencies.push_back(hz);
        return true;
    }
    DWORD GetFrequency() override { return state_.frequency; }
    bool Start() override { return !state_.startFails; }
    void Stop() override
    {
        if (state_.callback) state_.callback(nullptr, 0, 0, RS_END);
    }
    bool Reset() override
    {
        ++state_.resets;
        if (state_.onReset) state_.onReset();
        return true;
    }
    DWORD GetBufferFrames() const override { return 4410; }

private:
    State& state_;
};

// A message-only window whose posted messages the test reads back.
class MessageSink {
public:
    MessageSink() { window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr); }
    ~MessageSink() { DestroyWindow(window_); }
    HWND Window() const { return window_; }
    // The lParams of the pending messages of that number, oldest first.
    std::vector<int> Take(UINT message)
    {
        std::vector<int> serials;
        MSG msg;
        while (PeekMessageW(&msg, window_, message, message, PM_REMOVE)) serials.push_back(static_cast<int>(msg.lParam));
        return serials;
    }

private:
    HWND window_;
};

// A player over the fakes. Files not in files cannot be opened.
class PlayerRig {
public:
    std::map<std::wstring, FakeFile> files;
    std::vector<std::wstring> opened;          // every path the player opened, in order
    std::vector<DWORD> decodersDestroyedOn;    // thread of every destroyed decoder
    FakeOutput::State output;
    ULONGLONG now = 1;                         // 100 ns units
    std::function<void(const std::wstring&)> onOpen;  // runs on the preparing thread before each open
    std::atomic<DWORD> decoded{MAXDWORD};      // frames every source's decoder has ready
    DWORD kept = 0;                            // what the last tick asked the output to keep
    MessageSink sink;
    CPlayer player;

    PlayerRig() : player(Services())
    {
        zel::CError error;
        player.Initialize(nullptr, error);
        player.SetNotifyTarget(sink.Window(), CPlayer::WM_APP_PLAYITEMCHANGED);
    }

    void AddFile(const wchar_t* path, DWORD frames, float value, DWORD rate = 44100)
    {
        files[path] = FakeFile{rate, frames, value};
    }

    // One render tick of frames once the sources wished for are open, as
    // when opening is quick; returns the left channel.
    std::vector<float> Tick(DWORD frames)
    {
        player.WaitForPreparation(5000);
        return TickNow(frames);
    }

    // One render tick at once, whatever the preparing thread is doing.
    std::vector<float> TickNow(DWORD frames)
    {
        std::vector<float> left(frames, 0.0f);
        std::vector<float> right(frames, 0.0f);
        float* const channels[2] = {left.data(), right.data()};
        kept = output.callback(channels, 2, frames, IAudioOutput::RS_RENDER);
        return left;
    }

    void AdvanceMs(ULONGLONG ms) { now += ms * 10000; }
    std::vector<int> Notifications() { return sink.Take(CPlayer::WM_APP_PLAYITEMCHANGED); }

private:
    CPlayerServices Services()
    {
        CPlayerServices services;
        services.createOutput = [this](HWND) { return std::unique_ptr<IAudioOutput>(new FakeOutput(output)); };
        services.openSource = [this](const CString& path) -> std::shared_ptr<IPlaySource> {
            if (onOpen) onOpen(path.str());
            opened.push_back(path.str());
            auto it = files.find(path.str());
            if (it == files.end()) throw std::runtime_error("");
            return std::make_shared<FakeSource>(it->second, decodersDestroyedOn, decoded);
        };
        services.now = [this] { return now; };
        return services;
    }
};

// Runs of equal values in a rendered channel: (value, count).
inline std::vector<std::pair<float, DWORD>> Runs(const std::vector<float>& samples)
{
    std::vector<std::pair<float, DWORD>> runs;
    for (float v : samples) {
        if (!runs.empty() && runs.back().first == v)
            ++runs.back().second;
        else
            runs.emplace_back(v, 1);
    }
    return runs;
}

/*
 * Drives DirectSound output. The constructor creates the device, the priority level and the
 * primary buffer. Initialize sets the primary format, creates the looping secondary buffer and
 * sizes the two float channels. Start clears and plays that buffer, then launches a render thread
 * that, every 10 ms under lock_, lets dsnd::FillBuffer refill it through the callback. Stop
 * signals stopEvent_ and joins the thread. lock_ guards callback_ and cursor_ between that thread
 * and Reset or SetRenderCallback, and Start needs a successful Initialize first.
 */
#include "DsndPlayer.h"

#include "AudioFailure.h"

#include <process.h>

namespace {

// KSDATAFORMAT_SUBTYPE_PCM: the wave format tag 1 in the base GUID of wave formats.
const GUID SUBTYPE_PCM = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Nulls the pointer after releasing, so a second call on the same member releases nothing twice.
template <typename T>
void ReleaseInterface(T*& pointer)
{
    if (pointer) pointer->Release();
    pointer = nullptr;
}

// Two 16-bit channels make BLOCK_ALIGN 4 bytes per frame, so nAvgBytesPerSec is 44100 x 4 =
// 176400.
WAVEFORMATEXTENSIBLE OutputFormat()
{
    WAVEFORMATEXTENSIBLE format = {};
    format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    format.Format.nChannels = 2;
    format.Format.nSamplesPerSec = 44100;
    format.Format.nAvgBytesPerSec = 44100 * CDsndPlayer::BLOCK_ALIGN;
    format.Format.nBlockAlign = CDsndPlayer::BLOCK_ALIGN;
    format.Format.wBitsPerSample = 16;
    format.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
    format.Samples.wValidBitsPerSample = 16;
    format.dwChannelMask = SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
    format.SubFormat = SUBTYPE_PCM;
    return format;
}

// Returning TRUE continues the enumeration; the names and GUIDs are ignored.
BOOL CALLBACK NextDevice(LPGUID, LPCWSTR, LPCWSTR, LPVOID)
{
    return TRUE;
}

unsigned __stdcall ListDevices(void*)
{
    DirectSoundEnumerateW(NextDevice, nullptr);
    return 0;
}

} // namespace

void CDsndPlayer::PrepareAhead()
{
    // The handle is closed at once: nothing waits for this thread, and a failed start is ignored.
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ListDevices, nullptr, 0, nullptr));
    if (thread) CloseHandle(thread);
}

CDsndPlayer::CDsndPlayer(HWND window) : format_(OutputFormat())
{
    // Manual reset, so the event stays signalled after Stop until Start resets it.
    stopEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const wchar_t* failure = nullptr;
    if (!stopEvent_ || FAILED(DirectSoundCreate8(nullptr, &device_, nullptr))) {
        failure = L"DirectSoundオブジェクトを作成できませんでした。";
    } else if (FAILED(device_->SetCooperativeLevel(window, DSSCL_PRIORITY))) {
        failure = L"協調レベルの設定に失敗しました。";
    } else {
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
        if (FAILED(device_->CreateSoundBuffer(&desc, &primary_, nullptr)))
            failure = L"プライマリバッファを作成できませんでした。";
    }
    // A constructor that throws runs no destructor, so whatever was created is released here.
    if (failure) {
        ReleaseAll();
        ThrowAudioFailure(failure);
    }
}

CDsndPlayer::~CDsndPlayer()
{
    // The thread must end before ReleaseAll frees the buffer and the event it uses.
    Stop();
    ReleaseAll();
    SetRenderCallback(nullptr);
}

void CDsndPlayer::ReleaseAll()
{
    ReleaseInterface(secondary_);
    ReleaseInterface(primary_);
    ReleaseInterface(device_);
    if (stopEvent_) CloseHandle(stopEvent_);
    stopEvent_ = nullptr;
}

bool CDsndPlayer::Initialize()
{
    Stop();
    ReleaseInterface(secondary_);
    if (FAILED(primary_->SetFormat(&format_.Format))) return false;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME |
                   DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
    desc.dwBufferBytes = BUFFER_BYTES;
    desc.lpwfxFormat = &format_.Format;
    if (FAILED(device_->CreateSoundBuffer(&desc, &secondary_, nullptr))) {
        secondary_ = nullptr;
        return false;
    }
    // One float per buffer frame, the bufferBytes / 4 that FillBuffer requires of each channel.
    left_.assign(BUFFER_FRAMES, 0.0f);
    right_.assign(BUFFER_FRAMES, 0.0f);
    return true;
}

void CDsndPlayer::SetRenderCallback(RenderCallback callback)
{
    CLock hold(lock_);
    callback_ = std::move(callback);
}

// Copied under the lock so that the begin and end calls run without holding it.
IAudioOutput::RenderCallback CDsndPlayer::CopyCallback()
{
    CLock hold(lock_);
    return callback_;
}

void CDsndPlayer::SetVolume(double volume)
{
    // Kept even without a buffer; Start applies it once one exists.
    volume_ = ClampVolume(volume);
    if (secondary_) secondary_->SetVolume(dsnd::VolumeToAttenuation(volume_));
}

bool CDsndPlayer::SetFrequency(DWORD hz)
{
    return secondary_ && SUCCEEDED(secondary_->SetFrequency(hz));
}

DWORD CDsndPlayer::GetFrequency()
{
    DWORD hz = 0;
    if (!secondary_ || FAILED(secondary_->GetFrequency(&hz))) return 0;
    return hz;
}

HRESULT CDsndPlayer::RestoreBuffer()
{
    if (!secondary_) return E_FAIL;
    return dsnd::RestoreLostBuffer(secondary_);
}

bool CDsndPlayer::Start()
{
    // Stopping first means a repeated Start never leaves two render threads.
    Stop();
    if (!secondary_) return false;
    SetVolume(volume_);
    // The cleared buffer plays from 0: the first fill starts at the device's write cursor.
    cursor_ = dsnd::CFillCursor();
    cursor_.replaceable = true;
    // The chain stops at the first failing step. ResetEvent clears the signal left by the last
    // Stop, without which the new thread would end at once.
    bool started = SUCCEEDED(RestoreBuffer()) && dsnd::ClearBuffer(secondary_, BUFFER_BYTES) &&
                   SUCCEEDED(secondary_->SetCurrentPosition(0)) &&
                   SUCCEEDED(secondary_->Play(0, 0, DSBPLAY_LOOPING)) && ResetEvent(stopEvent_);
    if (started) thread_ = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    // thread_ stays null both when a step failed and when CreateThread failed; Stop then halts a
    // buffer that may already play.
    if (!thread_) {
        Stop();
        return false;
    }
    return true;
}

void CDsndPlayer::Stop()
{
    if (secondary_) secondary_->Stop();
    if (!thread_) return;
    // The thread checks the event every 10 ms, so the wait lasts about one tick plus a fill.
    SetEvent(stopEvent_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
}

bool CDsndPlayer::Reset()
{
    // Held so that a reset never overlaps a fill and cursor_ changes in one piece.
    CLock hold(lock_);
    if (!secondary_) return false;
    // A lost buffer refuses every step: restored first, it resets like any other.
    RestoreBuffer();
    return dsnd::ResetBuffer(secondary_, BUFFER_BYTES, thread_ != nullptr, cursor_);
}

DWORD WINAPI CDsndPlayer::ThreadProc(void* self)
{
    static_cast<CDsndPlayer*>(self)->RenderLoop();
    return 0;
}

void CDsndPlayer::RenderLoop()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    if (RenderCallback callback = CopyCallback()) callback(nullptr, 0, 0, RS_BEGIN);
    float* const channels[2] = {left_.data(), right_.data()};
    // Any wait result but the timeout, whether a signal or a failure, ends the loop.
    while (WaitForSingleObject(stopEvent_, 10) == WAIT_TIMEOUT) {
        CLock hold(lock_);
        try {
            // callback_ is used directly because lock_ is already held.
            dsnd::FillBuffer(secondary_, BUFFER_BYTES, cursor_, channels, callback_);
        } catch (...) {
            // A fill that throws leaves the buffer as it was; the next tick tries again.
        }
    }
    if (RenderCallback callback = CopyCallback()) callback(nullptr, 0, 0, RS_END);
}

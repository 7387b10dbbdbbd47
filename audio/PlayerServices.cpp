/*
 * Assembles the services the program runs with: a CDsndPlayer per window, OpenSoundSource, a
 * performance-counter clock and both ahead-of-time preparations; the default CPlayer constructor
 * delegates to them.
 */
#include "PlayerServices.h"

#include "DshowDecoder.h"
#include "DsndPlayer.h"
#include "Player.h"
#include "SoundPlaySource.h"

namespace {

ULONGLONG PerformanceCounterTime()
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    ULONGLONG ticks = static_cast<ULONGLONG>(counter.QuadPart);
    ULONGLONG perSecond = static_cast<ULONGLONG>(frequency.QuadPart);
    // Whole seconds and the remainder are scaled apart so that ticks times 10^7 cannot overflow;
    // at 3,000,000 per second, 7,000,000 ticks give 20,000,000 + 3,333,333.
    return ticks / perSecond * 10000000ULL + ticks % perSecond * 10000000ULL / perSecond;
}

} // namespace

CPlayerServices CPlayerServices::System()
{
    CPlayerServices services;
    services.createOutput = [](HWND window) { return std::unique_ptr<IAudioOutput>(new CDsndPlayer(window)); };
    services.openSource = OpenSoundSource;
    services.now = PerformanceCounterTime;
    services.prepareDecoding = CDshowDecoder::PrepareAhead;
    services.prepareOutput = CDsndPlayer::PrepareAhead;
    return services;
}

CPlayer::CPlayer() : CPlayer(CPlayerServices::System()) {}

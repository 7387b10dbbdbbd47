/*
 * Tests CPlayer over the fakes: the test calls Play, Stop, Seek and the like, then renders ticks
 * by hand and reads the left channel as runs of equal values. The fixture's three 300-frame items
 * at 44100 Hz, with values 0.25, 0.5 and 0.75, make each item recognizable in the output. Tick
 * first waits for the preparing thread, while TickNow renders at once, as a render thread would
 * while an open is slow. Posted serials, kept frame counts and the list of opened paths show when
 * items are reported, what the output must keep and whether a file is reopened.
 */
#include "PlayerFakes.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <cmath>

using Runs_ = std::vector<std::pair<float, DWORD>>;

#include <algorithm>
#include <stdexcept>

namespace {

// The serial is what the item-changed messages carry in lParam, so Notifications() is compared
// with serials.
PlayItemPtr Item(int serial, const wchar_t* path)
{
    return std::make_shared<CPlayItem>(serial, path, 0.0);
}

class PlayerTest : public testing::Test {
protected:
    PlayerRig rig;
    PlayItemPtr a = Item(1, L"a.wav");
    PlayItemPtr b = Item(2, L"b.wav");
    PlayItemPtr c = Item(3, L"c.wav");

    void SetUp() override
    {
        rig.AddFile(L"a.wav", 300, 0.25f);
        rig.AddFile(L"b.wav", 300, 0.5f);
        rig.AddFile(L"c.wav", 300, 0.75f);
        rig.player.SetPlayList({a, b, c});
    }
};

// Lets a tick run on a thread other than the test's.
DWORD WINAPI TickOnce(void* rig)
{
    static_cast<PlayerRig*>(rig)->Tick(10);
    return 0;
}

} // namespace

TEST_F(PlayerTest, PlaysTheItemAndReportsItOnce)
{
    rig.player.Play(a, 0.0);
    EXPECT_EQ(1, rig.output.resets);
    EXPECT_EQ(Runs_({{0.25f, 200}}), Runs(rig.Tick(200)));
    EXPECT_NEAR(200.0 / 44100, rig.player.GetPosition(), 1e-9);
    // The last 100 of a's 300 frames fill this tick exactly; a is reported only once over both
    // ticks.
    EXPECT_EQ(Runs_({{0.25f, 100}}), Runs(rig.Tick(100)));
    EXPECT_EQ(std::vector<int>({1}), rig.Notifications());

    rig.player.Stop();
    EXPECT_EQ(nullptr, rig.player.GetCurrentItem());
    EXPECT_EQ(0.0, rig.player.GetPosition());
    EXPECT_EQ(Runs_({{0.0f, 50}}), Runs(rig.Tick(50)));
}

// Every new play list, even one equal to the last, changes the generation;
// playing and stopping do not.
TEST_F(PlayerTest, EveryPlayListSetChangesTheGeneration)
{
    const unsigned first = rig.player.GetPlayListGeneration();
    rig.player.Play(a, 0.0);
    rig.player.Stop();
    EXPECT_EQ(first, rig.player.GetPlayListGeneration());
    rig.player.SetPlayList({a, b, c});
    const unsigned second = rig.player.GetPlayListGeneration();
    EXPECT_NE(first, second);
    rig.player.SetPlayList({});
    EXPECT_NE(second, rig.player.GetPlayListGeneration());
    EXPECT_NE(first, rig.player.GetPlayListGeneration());
}

TEST_F(PlayerTest, WaitsTheIntervalBetweenItems)
{
    rig.player.SetAutoPlayInterval(1000);
    rig.player.Play(a, 0.0);
    // A ends inside the tick; B is current at once but starts after 1 s.
    EXPECT_EQ(Runs_({{0.25f, 300}, {0.0f, 100}}), Runs(rig.Tick(400)));
    EXPECT_EQ(b, rig.player.GetCurrentItem());
    PlayItemPtr finished;
    double end = 0.0;
    // GetFinishedItem gives the item that ended and where: 300 frames at 44100 Hz.
    ASSERT_TRUE(rig.player.GetFinishedItem(finished, &end));
    EXPECT_EQ(a, finished);
    EXPECT_NEAR(300.0 / 44100, end, 1e-9);

    // At 999 ms the interval has not run out, and b, though current, is not reported until it
    // sounds.
    rig.AdvanceMs(999);
    EXPECT_EQ(Runs_({{0.0f, 100}}), Runs(rig.Tick(100)));
    // The pause is kept, so that the speaker hears all of it.
    EXPECT_EQ(100u, rig.kept);
    EXPECT_EQ(std::vector<int>({1}), rig.Notifications());
    rig.AdvanceMs(1);
    // At exactly 1000 ms b starts, the finished item is cleared and b's serial is posted.
    EXPECT_EQ(Runs_({{0.5f, 100}}), Runs(rig.Tick(100)));
    EXPECT_FALSE(rig.player.GetFinishedItem(finished));
    EXPECT_EQ(std::vector<int>({2}), rig.Notifications());
}

TEST_F(PlayerTest, IntervalZeroJoinsItemsInOneTickAndStopsAfterTheLast)
{
    rig.player.SetAutoPlayInterval(0);
    rig.player.Play(a, 0.0);
    // The three items fill 900 frames; the last 100 are silence and no item is left current.
    EXPECT_EQ(Runs_({{0.25f, 300}, {0.5f, 300}, {0.75f, 300}, {0.0f, 100}}), Runs(rig.Tick(1000)));
    EXPECT_EQ(std::vector<int>({1, 2, 3}), rig.Notifications());
    EXPECT_EQ(nullptr, rig.player.GetCurrentItem());
}

TEST_F(PlayerTest, AnItemOutsideThePlayListStopsAtItsEnd)
{
    rig.AddFile(L"x.wav", 100, 0.125f);
    rig.player.SetAutoPlayInterval(0);
    // Serial 9 is outside the play list, so nothing follows x even with an interval of zero.
    rig.player.Play(Item(9, L"x.wav"), 0.0);
    EXPECT_EQ(Runs_({{0.125f, 100}, {0.0f, 100}}), Runs(rig.Tick(200)));
    EXPECT_EQ(nullptr, rig.player.GetCurrentItem());
}

TEST_F(PlayerTest, LoopsSeamlesslyWithoutNotifyingUntilLoopingEnds)
{
    rig.player.SetAutoPlayInterval(0);
    rig.player.SetLooping(true);
    rig.player.Play(a, 0.0);
    // 700 frames are two full passes of 300 plus 100 of a third, hence a loop count of 2 and a
    // single notification.
    EXPECT_EQ(Runs_({{0.25f, 700}}), Runs(rig.Tick(700)));
    EXPECT_EQ(2, rig.player.GetLoopCount());
    EXPECT_EQ(std::vector<int>({1}), rig.Notifications());

    rig.player.SetLooping(false);
    // Ending looping clears the count, but the pass under way plays on.
    EXPECT_EQ(0, rig.player.GetLoopCount());
    // 200 frames of A are left in the third pass, then B follows.
    EXPECT_EQ(Runs_({{0.25f, 200}, {0.5f, 100}}), Runs(rig.Tick(300)));
    EXPECT_EQ(std::vector<int>({2}), rig.Notifications());
}

TEST_F(PlayerTest, DrainsTheBufferBeforeChangingTheRate)
{
    // b now runs at 48000 Hz, so moving from a to b needs a new output rate.
    rig.AddFile(L"b.wav", 300, 0.5f, 48000);
    rig.player.SetAutoPlayInterval(0);
    rig.player.Play(a, 0.0);
    EXPECT_EQ(Runs_({{0.25f, 300}, {0.0f, 100}}), Runs(rig.Tick(400)));
    // No rate is set while a's frames may still be in the output's buffer of 4410 frames.
    EXPECT_TRUE(rig.output.frequencies.empty());
    // The old sound leaves the buffer while 4410 frames play: nine more ticks
    // of silence, then the rate changes at the start of the tenth.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Runs_({{0.0f, 441}}), Runs(rig.Tick(441))) << i;
        // The drain's silence is kept so that it plays out before the switch.
        EXPECT_EQ(441u, rig.kept) << i;
    }
    EXPECT_TRUE(rig.output.frequencies.empty());
    EXPECT_EQ(Runs_({{0.5f, 300}, {0.0f, 141}}), Runs(rig.Tick(441)));
    // frequencies records only successful SetFrequency calls, so b's rate was set exactly once.
    EXPECT_EQ(std::vector<DWORD>({48000}), rig.output.frequencies);
    EXPECT_EQ(std::vector<int>({1, 2}), rig.Notifications());
}

TEST_F(PlayerTest, SkipsItemsThatCannotBePlayed)
{
    struct Case {
        const char* name;
        bool refuseRate;  // b opens, but the device refuses its rate; else b is missing
        bool bFirst;      // b is played first (rate set at once), or follows a (after a drain)
        std::vector<float> values;
        std::vector<int> serials;
    } cases[] = {
        {"missing file after a", false, false, {0.25f, 0.75f}, {1, 3}},
        {"missing file first", false, true, {0.75f}, {3}},
        {"refused rate after a", true, false, {0.25f, 0.75f}, {1, 3}},
        {"refused rate first", true, true, {0.75f}, {3}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh rig per case, since files and refused rates differ; the fixture's items are
        // reused.
        PlayerRig rig;
        rig.AddFile(L"a.wav", 300, 0.25f);
        // Without this b.wav is unknown and its open throws; with it b opens at 22050 Hz, which
        // the output refuses.
        if (test.refuseRate) rig.AddFile(L"b.wav", 300, 0.5f, 22050);
        rig.AddFile(L"c.wav", 300, 0.75f);
        rig.output.refusedRates = {22050};
        rig.player.SetPlayList({a, b, c});
        rig.player.SetAutoPlayInterval(0);
        rig.player.Play(test.bFirst ? b : a, 0.0);
        std::vector<float> played;
        // 8820 frames leave room for a, the drain and c.
        for (int i = 0; i < 20; ++i) {
            std::vector<float> tick = rig.Tick(441);
            played.insert(played.end(), tick.begin(), tick.end());
        }
        // Silence is dropped, leaving the audible items in order; 0.5 must never appear.
        std::vector<float> values;
        for (const auto& run : Runs(played))
            if (run.first != 0.0f) values.push_back(run.first);
        EXPECT_EQ(test.values, values);
        EXPECT_EQ(nullptr, rig.player.GetCurrentItem());
        EXPECT_EQ(test.serials, rig.Notifications());
    }
}

TEST_F(PlayerTest, AnEmptyLoopingItemEndsInsteadOfReopeningOnEveryTick)
{
    rig.AddFile(L"b.wav", 0, 0.5f);
    rig.player.SetAutoPlayInterval(0);
    rig.player.SetLooping(true);
    rig.player.Play(b, 0.0);
    for (int i = 0; i < 5; ++i) rig.Tick(441);
    // Five ticks open b only twice, not once per tick.
    EXPECT_EQ(2, std::count(rig.opened.begin(), rig.opened.end(), L"b.wav"));
    // c loops as usual after the empty item.
    EXPECT_EQ(c, rig.player.GetCurrentItem());
    // 441 frames of a 300-frame item: c wraps to its start within the tick.
    EXPECT_EQ(Runs_({{0.75f, 441}}), Runs(rig.Tick(441)));
}

TEST_F(PlayerTest, ATickDuringPlayNeverReopensThePreviousItem)
{
    rig.player.SetAutoPlayInterval(0);
    rig.player.Play(a, 0.0);
    rig.Tick(100);
    EXPECT_EQ(std::vector<int>({1}), rig.Notifications());
    // The render thread gets in between the two holds of Play.
    rig.output.onReset = [&] { rig.Tick(100); };
    // Only opens made by the Play below are counted.
    rig.opened.clear();
    rig.player.Play(c, 0.0);
    EXPECT_EQ(Runs_({{0.75f, 100}}), Runs(rig.Tick(100)));
    // c was opened ahead already; a is never opened again.
    EXPECT_EQ(0, std::count(rig.opened.begin(), rig.opened.end(), L"a.wav"));
    EXPECT_EQ(std::vector<int>({3}), rig.Notifications());
}

TEST_F(PlayerTest, TheItemOpensWhileTheOutputResets)
{
    rig.AddFile(L"x.wav", 44100, 0.5f);
    PlayItemPtr x = Item(9, L"x.wav");  // outside the play list
    bool openedDuringReset = false;
    rig.output.onReset = [&] {
        // Runs inside Play's Reset and records whether x was already open by then.
        rig.player.WaitForPreparation(5000);
        openedDuringReset = std::count(rig.opened.begin(), rig.opened.end(), L"x.wav") == 1;
    };
    rig.player.Play(x, 0.5);
    EXPECT_TRUE(openedDuringReset);
    EXPECT_EQ(Runs_({{0.5f, 100}}), Runs(rig.Tick(100)));
    // The start of 0.5 s given to Play carries into the source, plus the 100 frames rendered.
    EXPECT_NEAR(0.5 + 100.0 / 44100, rig.player.GetPosition(), 1e-9);
    // The source opened during the reset is the one that plays.
    EXPECT_EQ(1, std::count(rig.opened.begin(), rig.opened.end(), L"x.wav"));
}

TEST_F(PlayerTest, PauseRendersSilenceAndKeepsThePosition)
{
    rig.player.Play(a, 0.0);
    rig.Tick(100);
    rig.player.TogglePause();
    EXPECT_TRUE(rig.player.IsPaused());
    EXPECT_EQ(Runs_({{0.0f, 100}}), Runs(rig.Tick(100)));
    // Paused ticks do not move the position.
    EXPECT_NEAR(100.0 / 44100, rig.player.GetPosition(), 1e-9);
    rig.player.TogglePause();
    EXPECT_EQ(Runs_({{0.25f, 100}}), Runs(rig.Tick(100)));

    rig.player.Stop();
    // With nothing playing, toggling pause leaves the player unpaused.
    rig.player.TogglePause();
    EXPECT_FALSE(rig.player.IsPaused());
}

TEST_F(PlayerTest, SeeksThePendingItemAndTheOpenSource)
{
    // Seeking before any tick moves the pending start from frame 100 to 200.
    rig.player.Play(a, 100.0 / 44100);
    rig.player.Seek(200.0 / 44100);
    EXPECT_NEAR(200.0 / 44100, rig.player.GetPosition(), 1e-9);
    // 100 frames of a are left; b waits for the interval.
    EXPECT_EQ(Runs_({{0.25f, 100}, {0.0f, 50}}), Runs(rig.Tick(150)));

    rig.player.Play(a, 0.0);
    rig.Tick(50);
    // Seeking the open source to frame 250 leaves 50 frames, then silence while b waits.
    rig.player.Seek(250.0 / 44100);
    EXPECT_EQ(Runs_({{0.25f, 50}, {0.0f, 50}}), Runs(rig.Tick(100)));
}

TEST_F(PlayerTest, LevelsReadPeaksOnceOnASixtyDecibelScale)
{
    rig.AddFile(L"a.wav", 44100, 0.1f);
    rig.player.Play(a, 0.0);
    rig.Tick(441);
    double left = 0.0;
    double right = 0.0;
    // A peak of 0.1 is -20 dB, which on the 60 dB scale is (60 - 20) / 60 = 2/3.
    rig.player.GetLevels(left, right);
    EXPECT_NEAR(2.0 / 3.0, left, 1e-6);  // -20 dB
    EXPECT_NEAR(2.0 / 3.0, right, 1e-6);
    // Reading the levels clears them, so a second read with no tick between gives zero.
    rig.player.GetLevels(left, right);
    EXPECT_EQ(0.0, left);
    EXPECT_EQ(0.0, right);
}

TEST_F(PlayerTest, VolumeIsClampedAndPassedToTheOutput)
{
    struct Case {
        double given;
        double stored;
    } cases[] = {{0.3, 0.3}, {-0.2, 0.0}, {1.7, 1.0}, {std::nan(""), 0.0}};
    // Values are clamped to 0 through 1, NaN gives 0, and the output receives the stored value.
    for (const Case& c : cases) {
        rig.player.SetVolume(c.given);
        EXPECT_EQ(c.stored, rig.player.GetVolume());
        EXPECT_EQ(c.stored, rig.output.volumes.back());
    }
}

TEST_F(PlayerTest, DecodersDieOnThePreparingThreadOnly)
{
    rig.player.SetAutoPlayInterval(0);
    rig.player.Play(a, 0.0);
    rig.Tick(100);
    rig.player.Stop();
    // Ended on the render thread: b's source after it played to its end.
    rig.player.Play(b, 0.0);
    DWORD renderThread = 0;
    // b's first ten frames render on this thread, so a decoder destroyed during that tick would
    // record its id.
    HANDLE thread = CreateThread(nullptr, 0, TickOnce, &rig, 0, &renderThread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // The remaining 290 frames of b, then c in the same tick, since the interval is zero.
    rig.Tick(400);
    rig.player.Stop();
    // Once preparation is idle, every recorded destruction must carry the preparing thread's id.
    ASSERT_TRUE(rig.player.WaitForPreparation(5000));
    ASSERT_FALSE(rig.decodersDestroyedOn.empty());
    for (DWORD id : rig.decodersDestroyedOn) EXPECT_EQ(rig.player.PreparingThreadId(), id);
}

TEST_F(PlayerTest, TicksRenderSilenceWhileAnOpenBlocksAndAStaleOpenNeverPlays)
{
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Holds b's open on the preparing thread until the gate is set, for at most ten seconds.
    rig.onOpen = [&](const std::wstring& path) {
        if (path == L"b.wav") WaitForSingleObject(gate, 10000);
    };
    rig.player.SetAutoPlayInterval(0);
    rig.player.Play(b, 0.0);
    for (int i = 0; i < 5; ++i) {
        DWORD start = GetTickCount();
        EXPECT_EQ(Runs_({{0.0f, 441}}), Runs(rig.TickNow(441))) << i;
        // A tick that waited for the open would last the gate's ten seconds;
        // the bound leaves room for a loaded machine.
        EXPECT_LT(GetTickCount() - start, 2000u);
        // Nothing is kept: the sound, once open, replaces this silence.
        EXPECT_EQ(0u, rig.kept) << i;
    }
    // b is current although its source is not open.
    EXPECT_EQ(b, rig.player.GetCurrentItem());
    // The user moves on while b is still opening: b must never sound.
    rig.player.Play(c, 0.0);
    // The preparing thread is still inside b's open, so c cannot be open yet.
    EXPECT_EQ(Runs_({{0.0f, 441}}), Runs(rig.TickNow(441)));
    SetEvent(gate);
    EXPECT_EQ(Runs_({{0.75f, 300}, {0.0f, 141}}), Runs(rig.Tick(441)));
    // Only the sound is kept; the silence after the last item is not.
    EXPECT_EQ(300u, rig.kept);
    EXPECT_EQ(std::vector<int>({3}), rig.Notifications());
    CloseHandle(gate);
}

TEST_F(PlayerTest, TheItemToFollowIsOpenedAheadWhileTheCurrentOnePlays)
{
    rig.player.SetAutoPlayInterval(0);
    rig.player.Play(a, 0.0);
    rig.Tick(100);
    // A single tick after Play, both following items are already open.
    EXPECT_EQ(std::vector<std::wstring>({L"a.wav", L"b.wav", L"c.wav"}), rig.opened);
    // b follows a without a silent frame although the tick does not wait.
    EXPECT_EQ(Runs_({{0.25f, 200}, {0.5f, 241}}), Runs(rig.TickNow(441)));
}

TEST_F(PlayerTest, ADecoderBehindIsNotWaitedForAndTheItemGoesOn)
{
    // Long enough that the decoder, not the file's end, stops the read.
    rig.AddFile(L"a.wav", 10000, 0.25f);
    rig.player.SetAutoPlayInterval(0);
    // The frames read ahead and 100 more are decoded.
    rig.decoded = CSourcePreparer::PREPARED_FRAMES + 100;
    rig.player.Play(a, 0.0);
    DWORD start = GetTickCount();
    // Sound stops where decoding stands, which the expected 4510 puts at PREPARED_FRAMES + 100,
    // and silence fills the rest within a second.
    EXPECT_EQ(Runs_({{0.25f, 4510}, {0.0f, 490}}), Runs(rig.Tick(5000)));
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_EQ(4510u, rig.kept);
    EXPECT_EQ(Runs_({{0.0f, 441}}), Runs(rig.Tick(441)));
    // A starved tick keeps nothing, and a stays current instead of being ended.
    EXPECT_EQ(0u, rig.kept);
    EXPECT_EQ(a, rig.player.GetCurrentItem());
    rig.decoded = MAXDWORD;
    // With decoding caught up, a goes on and no new notification is posted.
    EXPECT_EQ(Runs_({{0.25f, 441}}), Runs(rig.Tick(441)));
    EXPECT_EQ(std::vector<int>({1}), rig.Notifications());
}

TEST_F(PlayerTest, PlayStartsWhatIsReadyWithoutOpeningItAgain)
{
    struct Case {
        const char* name;
        bool tickDuringPlay;  // a render tick comes between Play's two holds
        PlayItemPtr next;
        float value;
    } cases[] = {
        {"the item taken during the wait between items", false, b, 0.5f},
        {"the item opened ahead, with a tick during Play", true, c, 0.75f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PlayerRig rig;
        rig.AddFile(L"a.wav", 300, 0.25f);
        rig.AddFile(L"b.wav", 300, 0.5f);
        rig.AddFile(L"c.wav", 300, 0.75f);
        rig.player.SetPlayList({a, b, c});
        rig.player.SetAutoPlayInterval(1000);
        rig.player.Play(a, 0.0);
        // a ends; b is taken and waits for the interval.
        rig.Tick(400);
        ASSERT_EQ(b, rig.player.GetCurrentItem());
        // Everything wished for is open before the counters are cleared, so any later open would
        // be a reopen.
        ASSERT_TRUE(rig.player.WaitForPreparation(5000));
        rig.Notifications();
        rig.opened.clear();
        // The tick inside Reset renders silence, neither the old item nor the new.
        if (test.tickDuringPlay) rig.output.onReset = [&] { EXPECT_EQ(0.0f, rig.TickNow(100)[0]); };
        rig.player.Play(test.next, 0.0);
        // TickNow does not wait, so immediate sound shows the source was ready.
        EXPECT_EQ(Runs_({{test.value, 100}}), Runs(rig.TickNow(100)));
        EXPECT_TRUE(rig.opened.empty());
        EXPECT_EQ(std::vector<int>({test.next->serial}), rig.Notifications());
    }
}

namespace {

// Initialize fails with (99, 11) at the head of the error list, and Play does nothing after it.
void ExpectASilentPlayer(std::function<std::unique_ptr<IAudioOutput>(HWND)> createOutput)
{
    CPlayerServices services;
    services.createOutput = std::move(createOutput);
    services.openSource = [](const CString&) -> std::shared_ptr<IPlaySource> { return nullptr; };
    services.now = [] { return ULONGLONG(1); };
    CPlayer player(services);
    zel::CError error;
    // A prior entry shows Initialize puts its error at the head of the list.
    error.AddTail(L"tail");
    EXPECT_FALSE(player.Initialize(nullptr, error));
    EXPECT_FALSE(player.HasOutput());
    zel::CError expected;
    expected.AddTail(texts[99][11]);
    expected.AddTail(L"tail");
    EXPECT_EQ(expected.GetText(), error.GetText());
    // Without an output, Play leaves no current item.
    player.Play(Item(1, L"a.wav"), 0.0);
    EXPECT_EQ(nullptr, player.GetCurrentItem());
}

} // namespace

TEST(PlayerInitializeTest, AFailingOutputLeavesAnErrorAndASilentPlayer)
{
    // Creating the output throws.
    ExpectASilentPlayer([](HWND) -> std::unique_ptr<IAudioOutput> { throw std::runtime_error("no device"); });
}

TEST(PlayerInitializeTest, AnOutputThatDoesNotStartLeavesAnErrorAndASilentPlayer)
{
    // The output is created but its Start fails.
    FakeOutput::State state;
    state.startFails = true;
    ExpectASilentPlayer([&](HWND) { return std::unique_ptr<IAudioOutput>(new FakeOutput(state)); });
}

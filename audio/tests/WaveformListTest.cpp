/*
 * Tests CWaveformList as a store of waveform records keyed by path without regard to letter case,
 * holding at most 5000 entries. Adding past that limit drops the entry used least recently. Find
 * counts as a use, and ties fall to the first key. Add on an existing key replaces its record.
 * Rename, RenameFolder, RemoveFolder, Remove and Clear are each checked to touch only the keys
 * they name.
 */
#include "WaveformList.h"

#include <gtest/gtest.h>

namespace {

// The points field serves only as a tag, so each test can tell which record a key returns.
WaveformPtr Waveform(int points)
{
    auto waveform = std::make_shared<CWaveform>();
    waveform->points = points;
    return waveform;
}

CString Name(int i)
{
    wchar_t name[32];
    swprintf(name, 32, L"C:\\S\\%05d.wav", i);
    return name;
}

} // namespace

TEST(WaveformListTest, TheEntryAfterTheFiveThousandthDropsTheLeastRecentlyUsed)
{
    CWaveformList list;
    for (int i = 0; i < 5000; ++i) list.Add(Name(i), Waveform(i));
    // Entry 0 was added first but used since: entry 1 is now the oldest.
    ASSERT_TRUE(list.Find(Name(0)));
    // This is the 5001st key, so one entry must go: entry 1, whose last use is now the oldest.
    list.Add(L"C:\\S\\new.wav", Waveform(1));
    EXPECT_EQ(5000u, list.Size());
    EXPECT_FALSE(list.Find(Name(1)));
    EXPECT_TRUE(list.Find(Name(0)));
    EXPECT_TRUE(list.Find(Name(2)));
    EXPECT_TRUE(list.Find(L"C:\\S\\new.wav"));

    // Replacing an entry keeps the count.
    list.Add(Name(3), Waveform(9));
    EXPECT_EQ(5000u, list.Size());
    EXPECT_EQ(9, list.Find(Name(3))->points);
}

TEST(WaveformListTest, AmongEqualStampsTheFirstKeyGoes)
{
    CWaveformList list;
    WaveformPtr shared = Waveform(1);  // one record under every key: one stamp for all
    // Counting down adds Name(0) last, so its loss shows that a tie is broken by key order rather
    // than by arrival.
    for (int i = 5000; i >= 0; --i) list.Add(Name(i), shared);
    EXPECT_EQ(5000u, list.Size());
    EXPECT_FALSE(list.Find(Name(0)));
}

TEST(WaveformListTest, FindsAndRenamesInAnyLetterCase)
{
    CWaveformList list;
    list.Add(L"D:\\Loops\\Kick.WAV", Waveform(1));
    EXPECT_TRUE(list.Find(L"d:\\LOOPS\\kick.wav"));
    list.Rename(L"d:\\loops\\KICK.wav", L"D:\\Loops\\Kick2.wav");
    EXPECT_FALSE(list.Find(L"D:\\Loops\\Kick.wav"));
    EXPECT_EQ(1, list.Find(L"D:\\LOOPS\\KICK2.WAV")->points);
    list.Rename(L"D:\\none.wav", L"D:\\other.wav");
    EXPECT_EQ(1u, list.Size());
}

TEST(WaveformListTest, FolderRenamesAndRemovalsTouchOnlyThatFolder)
{
    CWaveformList list;
    list.Add(L"D:\\Loops\\Kick.wav", Waveform(1));
    list.Add(L"D:\\Loops\\Deep\\Hat.wav", Waveform(2));
    list.Add(L"D:\\Loops2\\Snare.wav", Waveform(3));
    // Loops2 shares the text prefix Loops but is another folder, so it keeps its key, while Deep
    // below Loops is renamed along with it.
    list.RenameFolder(L"D:\\Loops", L"D:\\Beats");
    EXPECT_EQ(1, list.Find(L"D:\\Beats\\Kick.wav")->points);
    EXPECT_EQ(2, list.Find(L"d:\\beats\\deep\\hat.wav")->points);
    EXPECT_FALSE(list.Find(L"D:\\Loops\\Kick.wav"));
    EXPECT_EQ(3, list.Find(L"D:\\Loops2\\Snare.wav")->points);
    EXPECT_EQ(3u, list.Size());

    list.RemoveFolder(L"D:\\BEATS\\");
    EXPECT_EQ(1u, list.Size());
    EXPECT_TRUE(list.Find(L"D:\\Loops2\\Snare.wav"));

    list.Add(L"E:\\a.wav", Waveform(4));
    list.Remove({L"e:\\A.WAV", L"E:\\missing.wav"});
    EXPECT_FALSE(list.Find(L"E:\\a.wav"));
    list.Clear();
    EXPECT_EQ(0u, list.Size());
}

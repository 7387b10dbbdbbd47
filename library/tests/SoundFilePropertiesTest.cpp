/*
 * Tests CreateListItemFromFile, which turns a sound file into a list item when the extension
 * filter accepts it, and IsStoreSoundId. The items are checked against fixtures written by the
 * scan fixture script, with soxi's readings in side files as reference values. Tests skip when the
 * fixture folder is unset. Those reading FLAC or Vorbis open a COM apartment first.
 */
#include "ComApartment.h"
#include "CStringPrint.h"
#include "DateTime.h"
#include "ScanFakes.h"
#include "ScanFixtures.h"
#include "SoundFileProperties.h"

#include <gtest/gtest.h>

namespace {

// The filter accepts four extensions; refused.xyz is not among them.
const FakeExtensionFilter supported({L".wav", L".mp3", L".flac", L".ogg"});

ListItemPtr Read(const wchar_t* name)
{
    return CreateListItemFromFile(ScanFixture(name), supported);
}

// Only the path and the last update are set.
void ExpectPathOnly(const ListItemPtr& item, const wchar_t* name)
{
    ASSERT_TRUE(item) << name;
    EXPECT_EQ(ScanFixture(name), item->GetPath()) << name;
    EXPECT_FALSE(item->GetLastUpdate().IsEmpty()) << name;
    EXPECT_EQ(0, item->fileSize) << name;
    EXPECT_EQ(0, item->fileDate) << name;
    EXPECT_EQ(0.0, item->duration) << name;
    EXPECT_EQ(0, item->sampleRate) << name;
    EXPECT_EQ(0, item->channels) << name;
    EXPECT_TRUE(item->GetStereoText().IsEmpty()) << name;
}

} // namespace

// Exactly ten letters or digits, of any script. A hyphen, a space, 9 or 11 characters, or an empty
// text are refused, and ten Greek letters pass.
TEST(StoreSoundIdTest, TenLettersOrDigitsOfAnyScript)
{
    struct Case {
        const wchar_t* text;
        bool accepted;
    } cases[] = {
        {L"AB12345678", true},  {L"ab12345678", true}, {L"AB1234567", false}, {L"AB123456789", false},
        {L"AB12345-78", false}, {L"AB1234 678", false}, {L"", false},
        {L"\x03b1\x03b2\x03b3\x03b4\x03b5\x03b6\x03b7\x03b8\x03b9\x03ba", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.accepted, IsStoreSoundId(c.text)) << CString(c.text).GetLength();
}

TEST(SoundFilePropertiesTest, WavTagsAndFormat)
{
    REQUIRE_SCAN_FIXTURES();
    struct Case {
        const wchar_t* name;
        const wchar_t* soundId;
        const wchar_t* key;
        double tempo;
        double duration;
        int rate, bits, channels;
        const wchar_t* stereo;
    } cases[] = {
        {L"id10.wav", L"AB12345678", L"C#", 120, 4400 / 176400.0, 44100, 16, 2, L"S"},
        {L"id9.wav", L"", L"", 0, 4400 / 176400.0, 44100, 16, 2, L"S"},
        {L"hyphen.wav", L"", L"", 0, 4400 / 176400.0, 44100, 16, 2, L"S"},
        {L"tempo0.wav", L"", L"C#", 0, 4400 / 176400.0, 44100, 16, 2, L"S"},
        {L"temponeg.wav", L"", L"D", 0, 4400 / 176400.0, 44100, 16, 2, L"S"},
        {L"plain.wav", L"", L"", 0, 2.5, 44100, 16, 2, L"S"},
        {L"mono8.wav", L"", L"", 0, 4400 / 22050.0, 22050, 8, 1, L"M"},
    };
    // Lengths are data bytes over byte rate: 4400 bytes at 44100·2·2 = 176400 bytes/s. tempo0 and
    // temponeg keep their key but give tempo 0.
    for (const Case& c : cases) {
        ListItemPtr item = Read(c.name);
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(ScanFixture(c.name), item->GetPath()) << c.name;
        EXPECT_EQ(CString(c.soundId), item->GetSoundId()) << c.name;
        EXPECT_EQ(CString(c.key), item->key) << c.name;
        EXPECT_EQ(c.tempo, item->tempo) << c.name;
        EXPECT_DOUBLE_EQ(c.duration, item->duration) << c.name;
        EXPECT_EQ(c.rate, item->sampleRate) << c.name;
        EXPECT_EQ(c.bits, item->bits) << c.name;
        EXPECT_EQ(c.channels, item->channels) << c.name;
        EXPECT_EQ(CString(c.stereo), item->GetStereoText()) << c.name;
    }
}

TEST(SoundFilePropertiesTest, SizeDateAndLastUpdateComeFromTheFile)
{
    REQUIRE_SCAN_FIXTURES();
    CString before = zel::NowText();
    ListItemPtr item = Read(L"plain.wav");
    ASSERT_TRUE(item);
    // 2.5 s·176400 bytes/s = 441000 data bytes, plus a 44-byte header.
    EXPECT_EQ(441044, item->fileSize);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(ScanFixture(L"plain.wav"), GetFileExInfoStandard, &data));
    // fileDate is the raw last-write FILETIME, as one 64-bit number.
    EXPECT_EQ(static_cast<int64_t>((uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                   data.ftLastWriteTime.dwLowDateTime),
              item->fileDate);
    // Compared as text, so NowText's output has to sort in time order.
    EXPECT_LE(before, item->GetLastUpdate());
    EXPECT_TRUE(zel::IsValidDateTimeText(item->GetLastUpdate()));
}

TEST(SoundFilePropertiesTest, Mp3ChannelsFromTheChannelMode)
{
    REQUIRE_SCAN_FIXTURES();
    struct Case {
        const wchar_t* name;
        int channels;
        const wchar_t* stereo;
    } cases[] = {{L"mono.mp3", 1, L"M"}, {L"joint.mp3", 2, L"S"}};
    for (const Case& c : cases) {
        ListItemPtr item = Read(c.name);
        ASSERT_TRUE(item) << c.name;
        SoxInfo sox = SoxiOf(c.name);
        EXPECT_EQ(c.channels, item->channels) << c.name;
        EXPECT_EQ(sox.channels, item->channels) << c.name;
        EXPECT_EQ(CString(c.stereo), item->GetStereoText()) << c.name;
        EXPECT_EQ(16, item->bits) << c.name;
        EXPECT_EQ(sox.rate, item->sampleRate) << c.name;
        // soxi counts the encoder's padding out; the stream's length keeps it.
        EXPECT_NEAR(sox.seconds, item->duration, 0.1) << c.name;
        EXPECT_GT(item->fileSize, 0) << c.name;
        EXPECT_NE(0, item->fileDate) << c.name;
    }
}

TEST(SoundFilePropertiesTest, FlacAndVorbisAgreeWithSoxi)
{
    REQUIRE_SCAN_FIXTURES();
    ComApartment com;
    // Opens a COM apartment before reading FLAC and Ogg files.
    for (const wchar_t* name : {L"f24.flac", L"f16m.flac", L"o.ogg", L"om.ogg"}) {
        ListItemPtr item = Read(name);
        ASSERT_TRUE(item) << name;
        SoxInfo sox = SoxiOf(name);
        EXPECT_EQ(sox.rate, item->sampleRate) << name;
        EXPECT_EQ(sox.channels, item->channels) << name;
        // soxi gives no bit depth for Vorbis.
        if (sox.bits) {
            EXPECT_EQ(sox.bits, item->bits) << name;
        }
        // A tighter margin than for MP3, where the encoder's padding counts.
        EXPECT_NEAR(sox.seconds, item->duration, 0.01) << name;
        EXPECT_EQ(CString(sox.channels > 1 ? L"S" : L"M"), item->GetStereoText()) << name;
        EXPECT_GT(item->fileSize, 0) << name;
    }
}

// What the DirectShow path gives where a header is silent: Vorbis has no
// sample size of its own and decodes to 16 bits; a FLAC header without a
// total leaves the length to the decoder, its format still read from it.
TEST(SoundFilePropertiesTest, VorbisDecodedSampleSizeAndFlacLengthWithoutTotal)
{
    REQUIRE_SCAN_FIXTURES();
    ComApartment com;
    for (const wchar_t* name : {L"o.ogg", L"om.ogg"}) {
        ListItemPtr item = Read(name);
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(16, item->bits) << name;
    }
    ListItemPtr item = Read(L"nototal.flac");
    ASSERT_TRUE(item);
    const SoxInfo sox = SoxiOf(L"f24.flac");
    // Compared against f24.flac's soxi length with a wider margin, since the decoder finds the
    // length.
    EXPECT_NEAR(sox.seconds, item->duration, 0.05);
    EXPECT_EQ(24, item->bits);
    EXPECT_EQ(48000, item->sampleRate);
    EXPECT_EQ(2, item->channels);
}

TEST(SoundFilePropertiesTest, UnreadableFilesGiveThePathOnly)
{
    REQUIRE_SCAN_FIXTURES();
    ComApartment com;
    // Damaged, empty-rate and missing files alike yield a path-only item, never a null.
    for (const wchar_t* name : {L"truncated.wav", L"noframe.mp3", L"zerorate.flac", L"missing.wav", L"missing.ogg"})
        ExpectPathOnly(Read(name), name);
}

TEST(SoundFilePropertiesTest, RefusedExtensionGivesNoItem)
{
    REQUIRE_SCAN_FIXTURES();
    EXPECT_FALSE(Read(L"refused.xyz"));
    // The filter alone decides: a WAVE that reads fine gives no item when only ".mp3" is accepted.
    EXPECT_FALSE(CreateListItemFromFile(ScanFixture(L"plain.wav"), FakeExtensionFilter({L".mp3"})));
}

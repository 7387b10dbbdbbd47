/*
 * Tests the waveform column: row height with and without it, requests to the waveform factory, the
 * mapping of points to pixel columns and of peak values to pixel rows, colours for selected rows
 * and empty waveforms, and a screenshot of a realistic list. Waveforms are either added straight
 * to services.waveforms, or made by the factory from WAV files written to a temporary folder and
 * then cached. Each paint reads the cached waveform of each row. The column starts at x 280, after
 * the other visible columns, and is 400 pixels wide.
 */
#include "CriticalSection.h"
#include "ListViewFixture.h"
#include "TempFolder.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

const COLORREF WAVE = RGB(240, 128, 96);
const COLORREF EVEN_ROW = RGB(241, 241, 232);
const int WAVE_LEFT = 60 + 120 + 100; // after Time, File name and Memo

// Builds a silent waveform: new[]() zero-fills every peak, the duration is fixed at 2 s, and each
// channel gets one minimum and one maximum array, owned by Peaks.
WaveformPtr MakeWaveform(int points, int channels)
{
    auto waveform = std::make_shared<CWaveform>();
    waveform->points = points;
    waveform->channels = channels;
    waveform->duration = 2.0;
    for (int c = 0; c < channels; ++c) {
        waveform->minimum[c] = CWaveform::Peaks(new signed char[points]());
        waveform->maximum[c] = CWaveform::Peaks(new signed char[points]());
    }
    return waveform;
}

// A 16-bit stereo WAV file of decaying tone bursts.
std::string MakeWav(double seconds, double frequency)
{
    const int rate = 22050;
    const int frames = static_cast<int>(seconds * rate);
    std::string data;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The burst starts again every half second, so within each burst the level decays from 0.9
        // as e^(-8t). The second channel plays at 1.5 times the frequency.
        const double burst = std::fmod(t, 0.5);
        const double level = std::exp(-burst * 8.0) * 0.9;
        for (int channel = 0; channel < 2; ++channel) {
            const double sample = level * std::sin(2 * 3.14159265 * frequency * t * (channel ? 1.5 : 1.0));
            // Samples are written in host byte order, which on Windows is the little-endian order
            // that WAV uses.
            const int16_t value = static_cast<int16_t>(sample * 32767);
            data.append(reinterpret_cast<const char*>(&value), 2);
        }
    }
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // A 44-byte PCM header: the RIFF size is 36 plus the data size, then a 16-byte fmt chunk
    // (format 1, 2 channels, 22050 Hz, 88200 bytes per second, 4-byte frames, 16 bits), then the
    // data chunk.
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(2) + u32(rate) +
           u32(rate * 4) + u16(4) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

class ListViewWaveTest : public ListViewFixture {
protected:
    void SetUp() override
    {
        ListViewFixture::SetUp();
        // The column is shown after the fixture's setup has run; the tests expect it at WAVE_LEFT,
        // after the three visible columns.
        ShowColumn(COLUMN_WAVES, 400);
        items = MakeItems(3);
        list->SetItems(items);
    }
    ViewPixels PaintNow()
    {
        list->Invalidate();
        return ViewHost::Paint(*list);
    }
    ListItemVector items;
};

TEST_F(ListViewWaveTest, WaveColumnMakesRowsThirtyHighAndAsksForMissingWaveforms)
{
    PaintNow();
    // A visible waveform column raises both the row height and the scroll line size to 30, and
    // hiding it brings rows back to 18. The first paint also requests waveforms for rows that have
    // none in the cache.
    EXPECT_EQ(30, list->GetRowHeight());
    EXPECT_EQ(30, list->m_vAxis.lineSize);
    EXPECT_TRUE(services.factory.IsRequested(items[1]->GetPath()));
    Column(COLUMN_WAVES)->visible = false;
    PaintNow();
    EXPECT_EQ(18, list->GetRowHeight());
}

TEST_F(ListViewWaveTest, RepaintsDoNotRestartAFileStillBeingDecoded)
{
    // Every decoding lasts until it is cancelled or the factory stops: long files.
    struct Log {
        CCriticalSection lock;
        std::vector<CString> paths;
        size_t Count()
        {
            CLock hold(lock);
            return paths.size();
        }
    };
    auto log = std::make_shared<Log>();
    // The fake decoder logs each request and then blocks until it is stopped or cancelled, so a
    // request in progress stays in progress through the repaints.
    services.compute = [log](const CWaveformFactory::CParams& request, HANDLE stop) -> WaveformPtr {
        {
            CLock hold(log->lock);
            log->paths.push_back(request.path);
        }
        HANDLE waits[] = {stop, request.cancelEvent.Get()};
        ::WaitForMultipleObjects(2, waits, FALSE, 10000);
        return nullptr;
    };
    PaintNow();
    // Waits up to 5 s for the first request to start; exactly one decoding must be running.
    for (int i = 0; i < 500 && log->Count() == 0; ++i) ::Sleep(10);
    ASSERT_EQ(1u, log->Count());
    // Auto-play and scrolling repaint the rows again and again.
    for (int i = 0; i < 3; ++i) PaintNow();
    ::Sleep(200);
    EXPECT_EQ(1u, log->Count()) << "the first row's file was decoded again from its start";
    // The other rows' files are still recorded as requested, although only one is being decoded.
    for (const ListItemPtr& item : items) EXPECT_TRUE(services.factory.IsRequested(item->GetPath()));
}

TEST_F(ListViewWaveTest, ThreeThousandPointsInFourHundredPixelsTakeSevenOrEightEach)
{
    WaveformPtr waveform = MakeWaveform(3000, 1);
    // Pixel column i covers the points [i * 3000 / 400, (i + 1) * 3000 / 400).
    waveform->maximum[0][14] = 127;  // last point of column 1
    waveform->minimum[0][21] = -128; // last point of column 2
    waveform->maximum[0][22] = 127;  // first point of column 3
    services.waveforms.Add(items[0]->GetPath(), waveform);
    ViewPixels pixels = PaintNow();
    // a = 30 / 2 - 1 = 14: 0 is level 14 (row 15), 127 level 27 (row 2), -128 level 0 (row 29).
    const int x = WAVE_LEFT;
    // Columns 1 and 3 reach row 2 and only column 2 reaches row 29, so each peak lands in exactly
    // one column. Column 4 is all zeros and marks row 15 only.
    EXPECT_EQ(WAVE, pixels.At(x + 1, 2));
    EXPECT_EQ(EVEN_ROW, pixels.At(x + 2, 2));
    EXPECT_EQ(WAVE, pixels.At(x + 3, 2));
    EXPECT_EQ(WAVE, pixels.At(x + 2, 29));
    EXPECT_EQ(EVEN_ROW, pixels.At(x + 3, 29));
    EXPECT_EQ(WAVE, pixels.At(x + 4, 15));
    EXPECT_EQ(EVEN_ROW, pixels.At(x + 4, 14));
    EXPECT_EQ(WAVE, pixels.At(x + 399, 15)) << "the last pixel column";
    EXPECT_EQ(EVEN_ROW, pixels.At(x + 100, 16));
}

TEST_F(ListViewWaveTest, TwoChannelsShareTheRowAndFewPointsStretch)
{
    WaveformPtr waveform = MakeWaveform(100, 2);
    // Channel 1's maximum at point 50 is the only nonzero peak.
    waveform->maximum[1][50] = 127;
    services.waveforms.Add(items[0]->GetPath(), waveform);
    ViewPixels pixels = PaintNow();
    // a = 30 / 4 - 1 = 6: the first channel's 0 on row 14 - 6, the second's on row 29 - 6.
    const int x = WAVE_LEFT + 10;
    EXPECT_EQ(WAVE, pixels.At(x, 8));
    EXPECT_EQ(WAVE, pixels.At(x, 23));
    EXPECT_EQ(EVEN_ROW, pixels.At(x, 15));
    EXPECT_EQ(EVEN_ROW, pixels.At(x, 22));
    // Point 50 of 100 is pixel columns 200..203; its top level 6 + 5 = 11 is row 18.
    EXPECT_EQ(WAVE, pixels.At(WAVE_LEFT + 200, 18));
    EXPECT_EQ(WAVE, pixels.At(WAVE_LEFT + 203, 18));
    EXPECT_EQ(EVEN_ROW, pixels.At(WAVE_LEFT + 199, 18));
    EXPECT_EQ(EVEN_ROW, pixels.At(WAVE_LEFT + 204, 18));
}

TEST_F(ListViewWaveTest, SelectedFocusedRowsDrawWhiteAndEmptyWaveformsNothing)
{
    services.waveforms.Add(items[0]->GetPath(), MakeWaveform(3000, 1));
    services.waveforms.Add(items[1]->GetPath(), std::make_shared<CWaveform>()); // decoding failed
    list->SelectItems({items[0]});
    list->SetFocus();
    ViewPixels pixels = PaintNow();
    // A selected, focused row draws its waveform in white, not WAVE. Row 1's empty waveform draws
    // nothing in y 30..59, and because it is cached no new request is made for it.
    EXPECT_EQ(RGB(255, 255, 255), pixels.At(WAVE_LEFT + 50, 15));
    for (int y = 30; y < 60; ++y) EXPECT_NE(WAVE, pixels.At(WAVE_LEFT + 50, y));
    EXPECT_FALSE(services.factory.IsRequested(items[1]->GetPath())) << "a failed file is not asked again";
}

TEST_F(ListViewWaveTest, ScreenshotOfRowsWithWaveformsAndAMissingFile)
{
    TempFolder folder;
    const wchar_t* names[] = {L"Kick Loop.wav", L"Bass Groove.wav", L"Pad Swell.wav", L"Gone Away.wav",
                              L"Hat Pattern.wav"};
    const double frequencies[] = {110, 220, 330, 440, 660};
    ListItemVector shown;
    for (int i = 0; i < 5; ++i) {
        auto item = std::make_shared<CListItem>();
        // The durations are 1, 2.5, 4, 5.5 and 7 s. The fourth file is only a path in the folder
        // and is never written.
        const double seconds = 1.0 + i * 1.5;
        const CString path =
            i == 3 ? folder / names[i] : folder.WriteFile(names[i], MakeWav(seconds, frequencies[i]));
        item->SetPath(path);
        item->duration = seconds;
        item->sampleRate = 22050;
        item->channels = 2;
        item->bits = 16;
        if (i == 1) item->SetMemo(L"groove for the intro");
        shown.push_back(item);
    }
    Column(COLUMN_TIME)->title = L"Time";
    Column(COLUMN_FILE_NAME)->title = L"File name";
    Column(COLUMN_USER_MEMO)->title = L"Memo";
    Column(COLUMN_WAVES)->title = L"Waveform";
    Column(COLUMN_TIME)->alignment = CListColumn::ALIGN_RIGHT;
    services.drawType = 1;
    list->SetItems(shown);
    list->SelectItems({shown[2]});
    list->SetFocus();
    list->Redraw();

    // The core's 100 ms timer: finished waveforms go into the cache and their rows repaint.
    int arrived = 0;
    for (int tick = 0; tick < 100 && arrived < 5; ++tick) {
        ViewHost::Pump(100);
        CWaveformFactory::Results results;
        // TakeResults returns false while nothing has finished. Each result pairs a path with its
        // waveform; the waveform is cached and that path's rows are redrawn. The loop ends after
        // five results or 100 ticks.
        if (!services.factory.TakeResults(results)) continue;
        for (const auto& result : results) {
            services.waveforms.Add(result.first, result.second);
            list->RedrawItemsOfPath(result.first);
            ++arrived;
        }
    }
    EXPECT_EQ(5, arrived) << "four waveforms and an empty record for the missing file";
    ViewHost::Pump(300);
    list->Redraw();
    header->Redraw();

    ViewPixels pixels = ViewHost::Screen(host.Window());
    int wavePixels = 0;
    // Counts waveform pixels at one x through row 1 of the screen capture, below the 21-pixel
    // header.
    for (int y = HEADER + 30; y < HEADER + 60; ++y) wavePixels += pixels.At(WAVE_LEFT + 100, y) == WAVE;
    EXPECT_GT(wavePixels, 3) << "the second row shows its waveform";
    // The folder comes from a build-time macro. CreateDirectoryW fails when the folder already
    // exists, and its result is ignored.
    const CString screenshots = CString(L"" KORVID_SCREENSHOT_DIR);
    ::CreateDirectoryW(screenshots.GetString(), nullptr);
    EXPECT_TRUE(pixels.SavePng(screenshots + L"\\list-view.png"));
}

} // namespace

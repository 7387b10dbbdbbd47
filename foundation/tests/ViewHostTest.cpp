/*
 * Tests ViewHost, which parents a view window and reads its pixels either by having it paint or by
 * capturing the screen, and drives it with clicks and message pumping. The test also covers
 * ViewPixels::SavePng. SwatchView paints a fixed two-colour pattern and changes colour on input,
 * so pixels at known points show which state was drawn. The PNG test predicts the exact file size
 * from the number of stored blocks.
 */
#include "CWindowImpl.h"
#include "TempFolder.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Paints its left half in its colour, the rest white; a click turns it blue,
// its timer green.
class SwatchView : public CWindowImpl<SwatchView> {
public:
    COLORREF colour = RGB(255, 0, 0);

    BEGIN_MSG_MAP(SwatchView)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnClick)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
    END_MSG_MAP()

private:
    void Draw(HDC dc)
    {
        RECT client = {};
        GetClientRect(&client);
        ::SetBkColor(dc, RGB(255, 255, 255));
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &client, L"", 0, nullptr);
        // The coloured half is the left half: for a width of 40 it covers x 0 to 19, so x 39 or x
        // 30 reads white.
        client.right /= 2;
        ::SetBkColor(dc, colour);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &client, L"", 0, nullptr);
    }
    LRESULT OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        // A non-zero wParam is taken as the device context to draw into; otherwise the usual
        // BeginPaint and EndPaint pair is used.
        if (wParam) {
            Draw(reinterpret_cast<HDC>(wParam));
            return 0;
        }
        PAINTSTRUCT paint;
        Draw(::BeginPaint(m_hWnd, &paint));
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    LRESULT OnClick(UINT, WPARAM, LPARAM, BOOL&)
    {
        colour = RGB(0, 0, 255);
        return 0;
    }
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&)
    {
        // The timer is killed on its first tick, so the view turns green only once.
        KillTimer(1);
        colour = RGB(0, 255, 0);
        return 0;
    }
};

TEST(ViewHostTest, ReadsWhatAViewPaints)
{
    ViewHost host(64, 32);
    SwatchView view;
    RECT rect = {0, 0, 40, 20};
    ASSERT_TRUE(view.Create(host.Window(), rect));
    ViewPixels painted = ViewHost::Paint(view);
    // The pixels have the view's size, 40 by 20, and not the host's 64 by 32.
    ASSERT_EQ(40, painted.width);
    ASSERT_EQ(20, painted.height);
    EXPECT_EQ(RGB(255, 0, 0), painted.At(0, 0));
    EXPECT_EQ(RGB(255, 255, 255), painted.At(39, 19));

    ViewPixels shown = ViewHost::Screen(view);
    EXPECT_EQ(RGB(255, 0, 0), shown.At(5, 5));
    EXPECT_EQ(RGB(255, 255, 255), shown.At(30, 5));

    ViewHost::Click(view, 3, 3);
    EXPECT_EQ(RGB(0, 0, 255), ViewHost::Paint(view).At(0, 0));
    view.SetTimer(1, 20);
    // Pumping for 100 ms lets the 20 ms timer fire before the next paint is read.
    ViewHost::Pump(100);
    EXPECT_EQ(RGB(0, 255, 0), ViewHost::Paint(view).At(0, 0));
    view.DestroyWindow();
}

TEST(ViewHostTest, SavesAPng)
{
    ViewPixels pixels;
    pixels.width = 300;
    pixels.height = 100; // more than one stored block of 65535 bytes
    pixels.rgb.assign(300 * 100, 0x00123456);
    TempFolder folder;
    const CString path = folder / L"view.png";
    ASSERT_TRUE(pixels.SavePng(path));

    std::ifstream in(path.GetString(), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each row has one filter byte plus 3 bytes per pixel: 100 * (1 + 900) = 90100 bytes, which
    // needs two blocks of at most 65535 bytes.
    const size_t raw = 100 * (1 + 3 * 300);
    const size_t blocks = (raw + 65534) / 65535;
    // The size adds 8 for the signature, 25 for IHDR, 12 for the IDAT chunk, a 2-byte zlib header,
    // 5 bytes per stored block, the raw data, a 4-byte checksum and 12 for IEND.
    EXPECT_EQ(8 + 25 + 12 + 2 + 5 * blocks + raw + 4 + 12, file.size());
    EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), file.substr(0, 8));
    EXPECT_EQ("IHDR", file.substr(12, 4));
    EXPECT_EQ("IEND", file.substr(file.size() - 8, 4));
    // Saving into a folder that does not exist returns false.
    EXPECT_FALSE(pixels.SavePng(folder / L"missing\\view.png"));
}

} // namespace

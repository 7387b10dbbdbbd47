/*
 * Checks zel::CImage DIB sections, covering the pitch sign for each orientation, GetBits pointing
 * at the top row, and zeroed colour tables. Pixels are copied onto a CBitmapDC with BitBlt and
 * StretchBlt. CImageDC scopes are checked for sharing and for the four-DC cache that outlives
 * them, and an attached device-dependent bitmap is checked to report no bits. COwnedWindow is
 * checked to forward messages to an ATL message-map owner, and zel::ClientToScreen to add the
 * window offsets.
 */
#include "BitmapDC.h"
#include "Image.h"
#include "OwnedWindow.h"
#include "WindowUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// A negative height requests a top-down image.
struct LayoutCase {
    int height;
    int bitsPerPixel;
    int pitch; // for width 10
};

class ImageLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ImageLayout, PitchAndTopRow)
{
    const LayoutCase& c = GetParam();
    zel::CImage image;
    ASSERT_TRUE(image.Create(10, c.height, c.bitsPerPixel));
    EXPECT_TRUE(image.IsDIBSection());
    EXPECT_EQ(10, image.GetWidth());
    // GetHeight reports 10 for both -10 and 10, so the sign is not kept.
    EXPECT_EQ(10, image.GetHeight());
    EXPECT_EQ(c.bitsPerPixel, image.GetBPP());
    // Rows are padded to 4 bytes, so at width 10: 32 bpp gives 40, 24 bpp gives 30 rounded up to
    // 32, 8 bpp 10 to 12, 4 bpp 5 to 8, and 1 bpp 2 to 4. Bottom-up images report a negative
    // pitch.
    EXPECT_EQ(c.pitch, image.GetPitch());

    DIBSECTION section = {};
    ASSERT_EQ(static_cast<int>(sizeof(section)), ::GetObjectW(image.GetBitmap(), sizeof(section), &section));
    unsigned char* block = static_cast<unsigned char*>(section.dsBm.bmBits);
    const int rowBytes = c.pitch < 0 ? -c.pitch : c.pitch;
    // A bottom-up image stores its top row last, at 9 rows past the start of the 10-row block.
    EXPECT_EQ(c.height < 0 ? block : block + 9 * rowBytes, image.GetBits());

    if (c.bitsPerPixel <= 8) {
        zel::CImageDC dc(image);
        std::array<RGBQUAD, 256> table;
        // The nonzero filler makes any entry that GetDIBColorTable did not overwrite fail the zero
        // check.
        table.fill(RGBQUAD{1, 2, 3, 4});
        UINT count = ::GetDIBColorTable(dc, 0, 256, table.data());
        // Palettes have 1 << bpp entries: 256, 16 or 2.
        ASSERT_EQ(1u << c.bitsPerPixel, count);
        for (UINT i = 0; i < count; ++i)
            EXPECT_EQ(0, table[i].rgbRed | table[i].rgbGreen | table[i].rgbBlue | table[i].rgbReserved);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageLayout,
                         ::testing::Values(LayoutCase{-10, 32, 40}, LayoutCase{10, 32, -40}, LayoutCase{-10, 24, 32},
                                           LayoutCase{10, 24, -32}, LayoutCase{10, 8, -12}, LayoutCase{-10, 4, 8},
                                           LayoutCase{10, 1, -4}));

// The top row through GetBits is row 0 of the picture in either orientation.
TEST(ImageTest, BitsAddressThePictureFromTheTop)
{
    for (int height : {-4, 4}) {
        zel::CImage image;
        ASSERT_TRUE(image.Create(3, height, 32));
        for (int y = 0; y < 4; ++y) {
            // Stepping by GetPitch, which is negative when bottom-up, walks down the picture from
            // GetBits.
            DWORD* row = reinterpret_cast<DWORD*>(static_cast<unsigned char*>(image.GetBits()) + y * image.GetPitch());
            for (int x = 0; x < 3; ++x) row[x] = y == 0 ? 0x00FF0000 : 0x000000FF; // red on top, blue below
        }
        zel::CImageDC dc(image);
        EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(dc, 1, 0)) << height;
        EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(dc, 1, 3)) << height;
    }
}

TEST(ImageTest, PixelsReachABitmapDC)
{
    zel::CImage image;
    ASSERT_TRUE(image.Create(2, -2, 32));
    DWORD* bits = static_cast<DWORD*>(image.GetBits());
    bits[0] = 0x00102030;
    // With 2 pixels per row, index 3 is the pixel at (1,1).
    bits[3] = 0x00A0B0C0;
    HDC screen = ::GetDC(nullptr);
    zel::CBitmapDC buffer(screen, 8, 8);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(8, buffer.GetWidth());
    EXPECT_TRUE(image.BitBlt(buffer, 4, 4, 2, 2));
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), ::GetPixel(buffer, 4, 4));
    EXPECT_EQ(RGB(0xA0, 0xB0, 0xC0), ::GetPixel(buffer, 5, 5));
    // Stretching 2x2 to 4x4 at the origin maps destination (3,3) to source (1,1).
    EXPECT_TRUE(image.StretchBlt(buffer, 0, 0, 4, 4, 2, 2));
    EXPECT_EQ(RGB(0xA0, 0xB0, 0xC0), ::GetPixel(buffer, 3, 3));
    // A null target DC makes BitBlt return false.
    EXPECT_FALSE(image.BitBlt(nullptr, 0, 0, 2, 2));
}

TEST(ImageTest, NestedUsesShareOneDC)
{
    zel::CImage image;
    ASSERT_TRUE(image.Create(4, 4, 32));
    HDC shared = nullptr;
    {
        zel::CImageDC outer(image);
        shared = outer;
        {
            zel::CImageDC inner(image);
            // The inner scope gets the same DC the outer scope already holds.
            EXPECT_EQ(shared, static_cast<HDC>(inner));
        }
        HDC screen = ::GetDC(nullptr);
        zel::CBitmapDC buffer(screen, 4, 4);
        ::ReleaseDC(nullptr, screen);
        EXPECT_TRUE(image.BitBlt(buffer, 0, 0, 4, 4));
        // Still in use by the outer scope: the bitmap stays selected.
        EXPECT_EQ(image.GetBitmap(), ::GetCurrentObject(shared, OBJ_BITMAP));
    }
    // Once the last scope ends, the bitmap is no longer selected into the DC.
    EXPECT_NE(image.GetBitmap(), ::GetCurrentObject(shared, OBJ_BITMAP));
}

TEST(ImageTest, CacheKeepsFourDCsAndDeletesTheRest)
{
    std::vector<std::unique_ptr<zel::CImage>> images;
    std::vector<std::unique_ptr<zel::CImageDC>> uses;
    std::vector<HDC> dcs;
    // Eight at once: whatever the cache held is drained, the rest are new.
    for (int i = 0; i < 8; ++i) {
        images.push_back(std::make_unique<zel::CImage>());
        ASSERT_TRUE(images.back()->Create(2, 2, 24));
        uses.push_back(std::make_unique<zel::CImageDC>(*images.back()));
        dcs.push_back(*uses.back());
    }
    // Releasing the eight uses in order puts the first four into the cache; later DCs are deleted
    // and no longer report as memory DCs.
    uses.clear();
    int alive = 0;
    for (size_t i = 0; i < dcs.size(); ++i) {
        const bool cached = ::GetObjectType(dcs[i]) == OBJ_MEMDC;
        EXPECT_EQ(i < 4, cached) << i;
        alive += cached;
    }
    EXPECT_EQ(4, alive);
}

TEST(ImageTest, DeviceDependentBitmapHasNoBits)
{
    HDC screen = ::GetDC(nullptr);
    // CreateCompatibleBitmap makes a device-dependent bitmap, which has no DIB section.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 7, 5);
    ::ReleaseDC(nullptr, screen);
    zel::CImage image;
    image.Attach(bitmap);
    EXPECT_FALSE(image.IsDIBSection());
    EXPECT_EQ(7, image.GetWidth());
    EXPECT_EQ(5, image.GetHeight());
    // Without a DIB section there are no reachable bits, so both the pitch and the pointer are
    // empty.
    EXPECT_EQ(0, image.GetPitch());
    EXPECT_EQ(nullptr, image.GetBits());
}

// The owner answers WM_APP with wParam + lParam and leaves every other message unhandled.
class Owner : public ATL::CMessageMap {
public:
    BEGIN_MSG_MAP(Owner)
        MESSAGE_HANDLER(WM_APP, OnApp)
    END_MSG_MAP()

private:
    LRESULT OnApp(UINT, WPARAM wParam, LPARAM lParam, BOOL&) { return wParam + lParam; }
};

TEST(OwnedWindowTest, PassesEveryMessageToItsOwner)
{
    HWND top = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 100, 50, 200, 100, nullptr, nullptr, nullptr, nullptr);
    Owner owner;
    zel::COwnedWindow window(&owner);
    RECT rect = {10, 20, 30, 40};
    ASSERT_TRUE(window.Create(top, rect, L"hidden", WS_CHILD));
    // 2 + 3 = 5 comes back from the owner's handler.
    EXPECT_EQ(5, window.SendMessage(WM_APP, 2, 3));
    // What the owner leaves goes to the default procedure.
    CString text;
    window.GetWindowText(text);
    EXPECT_EQ(CString(L"hidden"), text);

    POINT screen = zel::ClientToScreen(POINT{1, 2}, window);
    // The host left (100), the child's x in the host (10) and the client x (1) add up, because
    // neither window has a border.
    EXPECT_EQ(100 + 10 + 1, screen.x);
    EXPECT_EQ(50 + 20 + 2, screen.y);
    window.DestroyWindow();
    ::DestroyWindow(top);
}

} // namespace

/*
 * Checks the skin drawing helpers on a 100x20 memory bitmap: tiling from a negative start, drawing
 * an image that is empty or null, and measuring text whatever font a buffer holds.
 */
#include "ViewDrawing.h"

#include <gtest/gtest.h>

namespace {

// Puts the image index in the red channel; the tiling test expects this colour at the left edge of
// each tile of image 34.
COLORREF Marker(int index) { return RGB(index, 1, 254); }

TEST(ViewDrawingTest, TilesFromTheStartSkippingTilesLeftOfZero)
{
    HDC screen = ::GetDC(nullptr);
    zel::CBitmapDC buffer(screen, 100, 20);
    ::ReleaseDC(nullptr, screen);
    FillSolid(buffer, {0, 0, 100, 20}, RGB(0, 0, 0));
    // The tile at -40 ends at -10 and lies wholly left of the buffer. The marker expected at 20,
    // 50 and 80 checks that each later tile starts exactly one image width further on.
    TileSkinImage(buffer, GetSkinImage(34), -40, 100, 0); // 30 wide: tiles at -40, -10, 20, 50, 80
    EXPECT_NE(Marker(34), ::GetPixel(buffer, 0, 0)) << "the tile at -10 covers 0 with its own pixels";
    for (int x : {20, 50, 80}) EXPECT_EQ(Marker(34), ::GetPixel(buffer, x, 0)) << x;
}

TEST(ViewDrawingTest, AnImageThatFailedToLoadDrawsNothingAndEnds)
{
    HDC screen = ::GetDC(nullptr);
    zel::CBitmapDC buffer(screen, 100, 20);
    ::ReleaseDC(nullptr, screen);
    FillSolid(buffer, {0, 0, 100, 20}, RGB(9, 9, 9));
    auto unloaded = std::make_shared<zel::CImage>(); // width 0: tiling it would never advance
    TileSkinImage(buffer, unloaded, 0, 100, 0);
    DrawSkinImage(buffer, unloaded, 0, 0);
    // A null image pointer must also return without drawing; the fill colour surviving at (50, 10)
    // shows that none of the three calls painted.
    TileSkinImage(buffer, SkinImagePtr(), 0, 100, 0);
    EXPECT_EQ(RGB(9, 9, 9), ::GetPixel(buffer, 50, 10));
}

// A buffer measures in the font whichever font it holds, and holds the same
// font afterwards.
TEST(ViewDrawingTest, MeasuresInTheFontWhateverTheBufferHolds)
{
    HDC screen = ::GetDC(nullptr);
    auto buffer = std::make_shared<zel::CBitmapDC>(screen, 100, 20);
    ::ReleaseDC(nullptr, screen);
    HFONT large = ::CreateFontW(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HFONT small = ::CreateFontW(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    // The reference size is measured with neither a window nor a buffer. Each pass then selects a
    // different font into the buffer and must get the same size for the large font.
    const SIZE inWindow = MeasureText(nullptr, nullptr, large, L"Folder 0001");
    for (HFONT held : {large, small}) {
        const HGDIOBJ previous = ::SelectObject(*buffer, held);
        const SIZE measured = MeasureText(nullptr, buffer, large, L"Folder 0001");
        EXPECT_EQ(inWindow.cx, measured.cx);
        EXPECT_EQ(inWindow.cy, measured.cy);
        // The font the buffer held before measuring must still be selected into it afterwards.
        EXPECT_EQ(held, ::GetCurrentObject(*buffer, OBJ_FONT));
        ::SelectObject(*buffer, previous);
    }
    ::DeleteObject(large);
    ::DeleteObject(small);
}

} // namespace

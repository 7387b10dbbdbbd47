/*
 * These tests compare each compiled skin image with the text table it was generated from, checking
 * size, bit depth, resource id and a marker pixel. They also check that icons 12 to 17 have
 * premultiplied alpha and that bands of filler columns match the column to their left. Indexes
 * past the table must give no image, and repeated lookups must return the same object. The drag
 * cursors must load as resources.
 */
#include "SkinImages.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// One table row: index, resource id, width, height, bits per pixel and a mask word ("mask",
// "image" or another).
struct SkinLine {
    unsigned int index = 0;
    unsigned int resource = 0;
    int width = 0;
    int height = 0;
    int bits = 0;
    std::string mask;
};

// The table the bitmaps were drawn from, as the build's generator read it.
std::vector<SkinLine> ReadSkinTable()
{
    std::vector<SkinLine> lines;
    std::ifstream file(KORVID_SKIN_TABLE);
    std::string text;
    while (std::getline(file, text)) {
        // Blank and '#' lines are skipped; a line with fewer fields keeps the zero or empty
        // defaults.
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        SkinLine line;
        fields >> line.index >> line.resource >> line.width >> line.height >> line.bits >> line.mask;
        lines.push_back(line);
    }
    return lines;
}

// Blue, green, red and (32 bits) alpha of a pixel, rows counted from the top.
struct Pixel {
    int b, g, r, a;
};

Pixel PixelAt(const zel::CImage& image, int x, int y)
{
    // The row offset is widened to ptrdiff_t before multiplying by the pitch, so it does not
    // overflow int.
    const auto* row = static_cast<const unsigned char*>(image.GetBits()) + static_cast<ptrdiff_t>(y) * image.GetPitch();
    const unsigned char* p = row + x * (image.GetBPP() / 8);
    // Bytes come in blue, green, red order; alpha is read only at 32 bits and is 255 otherwise.
    return {p[0], p[1], p[2], image.GetBPP() == 32 ? p[3] : 255};
}

// Compares the colour channels only; alpha is ignored.
bool ColumnsAlike(const zel::CImage& image, int a, int b)
{
    for (int y = 0; y < image.GetHeight(); ++y) {
        const Pixel pa = PixelAt(image, a, y);
        const Pixel pb = PixelAt(image, b, y);
        if (pa.r != pb.r || pa.g != pb.g || pa.b != pb.b) return false;
    }
    return true;
}

TEST(SkinImagesTest, EveryImageHasTheSizeDepthResourceAndMarkerOfItsTableLine)
{
    const std::vector<SkinLine> table = ReadSkinTable();
    // The table must hold exactly SKIN_IMAGE_COUNT lines.
    ASSERT_EQ(SKIN_IMAGE_COUNT, table.size());
    for (const SkinLine& line : table) {
        SCOPED_TRACE(line.index);
        EXPECT_EQ(line.resource, SkinImageIds[line.index]);
        SkinImagePtr image = GetSkinImage(line.index);
        ASSERT_TRUE(image);
        ASSERT_FALSE(image->IsNull());
        EXPECT_EQ(line.width, image->GetWidth());
        EXPECT_EQ(line.height, image->GetHeight());
        EXPECT_EQ(line.bits, image->GetBPP());
        // A mask line describes the mask of the icon just before it, hence line.index - 1.
        if (line.mask == "mask") {
            // White where the icon is transparent (its corner), black where it is opaque (its centre).
            const Pixel corner = PixelAt(*image, 0, 0);
            const Pixel centre = PixelAt(*image, line.width / 2, line.height / 2);
            EXPECT_EQ(255 * 3, corner.r + corner.g + corner.b);
            EXPECT_EQ(0, centre.r + centre.g + centre.b);
            const Pixel iconCorner = PixelAt(*GetSkinImage(line.index - 1), 0, 0);
            EXPECT_EQ(0, iconCorner.r + iconCorner.g + iconCorner.b) << "the icon is black where it is transparent";
            continue;
        }
        // The marker sits at the centre for "image" lines and 32-bit images, and at the top-left
        // pixel otherwise; its red is the index, green 1 and blue 254.
        const bool centred = line.mask == "image" || line.bits == 32;
        const Pixel marker = centred ? PixelAt(*image, line.width / 2, line.height / 2) : PixelAt(*image, 0, 0);
        EXPECT_EQ(static_cast<int>(line.index), marker.r);
        EXPECT_EQ(1, marker.g);
        EXPECT_EQ(254, marker.b);
    }
}

TEST(SkinImagesTest, AlphaIconsArePremultiplied)
{
    // For each of images 12 to 17, every channel must be at most alpha, and at least one pixel
    // must be fully transparent.
    for (unsigned int index = 12; index <= 17; ++index) {
        SCOPED_TRACE(index);
        SkinImagePtr image = GetSkinImage(index);
        bool transparent = false;
        for (int y = 0; y < image->GetHeight(); ++y)
            for (int x = 0; x < image->GetWidth(); ++x) {
                const Pixel p = PixelAt(*image, x, y);
                ASSERT_LE(p.r, p.a);
                ASSERT_LE(p.g, p.a);
                ASSERT_LE(p.b, p.a);
                transparent = transparent || p.a == 0;
            }
        EXPECT_TRUE(transparent);
    }
}

TEST(SkinImagesTest, SlimCutsRemoveOnlyFillerColumns)
{
    struct Cut {
        unsigned int first, last;
        int a, b;
    };
    // Each cut names images first to last and a band of columns a to b - 1; for example, images
    // 103 to 115 have three bands.
    const Cut cuts[] = {{103, 115, 34, 128}, {103, 115, 178, 272}, {103, 115, 324, 418},
                        {116, 118, 32, 68},  {119, 121, 32, 108},  {57, 57, 20, 70}};
    for (const Cut& cut : cuts)
        for (unsigned int index = cut.first; index <= cut.last; ++index) {
            SCOPED_TRACE(index);
            SkinImagePtr image = GetSkinImage(index);
            // Alike to the column left of the band: cutting the band out leaves no seam.
            for (int x = cut.a; x < cut.b; ++x) ASSERT_TRUE(ColumnsAlike(*image, cut.a - 1, x)) << x;
        }
}

TEST(SkinImagesTest, IndexesPastTheTableGiveNothingAndTheTableLoadsOnce)
{
    // 181 is the last index, a 6 by 8 colon; 182, -1 (which wraps to UINT_MAX) and UINT_MAX - 5
    // all give a null pointer.
    SkinImagePtr colon = GetSkinImage(181);
    ASSERT_TRUE(colon);
    EXPECT_EQ(6, colon->GetWidth());
    EXPECT_EQ(8, colon->GetHeight());
    EXPECT_EQ(181, PixelAt(*colon, 0, 0).r);
    EXPECT_FALSE(GetSkinImage(182));
    EXPECT_FALSE(GetSkinImage(static_cast<unsigned int>(-1)));
    EXPECT_FALSE(GetSkinImage(UINT_MAX - 5));
    // The same objects every time: nothing is loaded again.
    EXPECT_EQ(GetSkinImage(34).get(), GetSkinImage(34).get());
    EXPECT_EQ(20, GetSkinImage(34)->GetHeight());
}

TEST(SkinImagesTest, TheDragCursorsAreResources)
{
    // Cursors 103 and 104 must load from the running module's resources.
    for (int id : {103, 104}) {
        SCOPED_TRACE(id);
        HCURSOR cursor = ::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
        EXPECT_NE(nullptr, cursor);
    }
}

} // namespace

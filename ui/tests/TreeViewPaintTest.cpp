/*
 * Paints CTreeView into pixel buffers and compares the pixels with fixed colours and skin images.
 * PaintNow invalidates the tree and captures it. Mismatches counts pixels that differ from a skin
 * image where the image's mask, the next image index, is black. TextEnd finds the rightmost pixel
 * in text colour. IconFile writes a one-colour icon in memory for the custom-icon test, and the
 * last test saves a screenshot of two trees side by side.
 */
#include "TreeViewFixture.h"

#include "BookmarkNode.h"
#include "SkinImages.h"
#include "TempFolder.h"

#include <cstdlib>
#include <string>

namespace {

const COLORREF BACKGROUND = RGB(255, 255, 248);
const COLORREF TEXT = RGB(75, 75, 75);
const COLORREF GRADIENT_TOP = RGB(248, 229, 214);
const COLORREF GRADIENT_BOTTOM = RGB(251, 215, 189);
const COLORREF UNFOCUSED = RGB(208, 208, 208);
// The colour of the generated icon file, so any pixel of this colour comes from that file.
const COLORREF MARKER = RGB(0, 200, 0);

// Allows each channel to differ by up to 3, for example 248 against 250, because the gradient is
// sampled one pixel inside its ends.
bool Near(COLORREF a, COLORREF b, int tolerance = 3)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A 16 x 16 icon file of one opaque colour.
std::string IconFile(COLORREF colour)
{
    std::string bytes;
    // Values are written little-endian, the byte order of the icon format.
    auto put16 = [&](int v) { bytes += static_cast<char>(v & 0xff), bytes += static_cast<char>((v >> 8) & 0xff); };
    auto put32 = [&](int v) { put16(v & 0xffff), put16((v >> 16) & 0xffff); };
    // Icon directory: reserved 0, type 1 for an icon, and one image.
    put16(0), put16(1), put16(1);
    bytes += static_cast<char>(16), bytes += static_cast<char>(16), bytes += '\0', bytes += '\0';
    // The image size is 40 for the header, plus 1024 for 16 x 16 pixels at 4 bytes, plus 64 for
    // the mask. The data starts at offset 22, after the 6-byte directory and the 16-byte entry.
    put16(1), put16(32), put32(40 + 16 * 16 * 4 + 16 * 4), put32(22);
    // The height of 32 counts both the colour rows and the mask rows, as icon bitmaps require.
    put32(40), put32(16), put32(32), put16(1), put16(32);
    for (int i = 0; i < 6; ++i) put32(0);
    for (int i = 0; i < 16 * 16; ++i) {
        // Pixels are written blue, green, red, then alpha 0xff, so each one is opaque.
        bytes += static_cast<char>(GetBValue(colour)), bytes += static_cast<char>(GetGValue(colour));
        bytes += static_cast<char>(GetRValue(colour)), bytes += static_cast<char>(0xff);
    }
    // Each mask row holds 16 bits padded to 4 bytes, giving 64 zero bytes that keep every pixel
    // visible.
    bytes.append(16 * 4, '\0');
    return bytes;
}

class TreeViewPaintTest : public TreeViewFixture {
public:
    void SetUp() override
    {
        TreeViewFixture::SetUp();
        tree->SetRoot(root);
    }
    ViewPixels PaintNow()
    {
        tree->Invalidate();
        return ViewHost::Paint(*tree);
    }
    // Where the mask of the skin image is black, the picture shows the image.
    static int Mismatches(const ViewPixels& pixels, unsigned int imageIndex, int x, int y)
    {
        const SkinImagePtr image = GetSkinImage(imageIndex);
        const SkinImagePtr mask = GetSkinImage(imageIndex + 1);
        // Both DCs are released again before returning.
        HDC imageDC = image->GetDC();
        HDC maskDC = mask->GetDC();
        int mismatches = 0;
        for (int j = 0; j < image->GetHeight(); ++j)
            for (int i = 0; i < image->GetWidth(); ++i)
                if (::GetPixel(maskDC, i, j) == RGB(0, 0, 0))
                    mismatches += pixels.At(x + i, y + j) != ::GetPixel(imageDC, i, j);
        mask->ReleaseDC();
        image->ReleaseDC();
        return mismatches;
    }
    // The rightmost column of the row that shows text, -1 without any.
    static int TextEnd(const ViewPixels& pixels, int top)
    {
        // Scans from the right edge, checking a 20-pixel band at each column, and stops at the
        // first pixel that matches TEXT exactly.
        for (int x = pixels.width - 1; x >= 0; --x)
            for (int y = top; y < top + 20; ++y)
                if (pixels.At(x, y) == TEXT) return x;
        return -1;
    }
};

TEST_F(TreeViewPaintTest, GlyphShowsStateAndSelection)
{
    const struct {
        const char* name;
        bool expanded, selected;
        unsigned int glyph;
    } cases[] = {
        {"collapsed", false, false, 39},
        {"collapsed, selected", false, true, 41},
        {"expanded", true, false, 43},
        {"expanded, selected", true, true, 45},
    };
    const TreeNodePtr alpha2 = Node(L"Alpha2"); // row 3
    const RECT rect = tree->GetNodeRect(alpha2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alpha2->expanded = c.expanded;
        tree->SelectNode(c.selected ? alpha2 : root);
        const ViewPixels pixels = PaintNow();
        // The glyph sits 2 pixels left of the node rectangle and is centred in the 20-pixel row; a
        // glyph 9 high starts at top + 5.
        const int glyphWidth = GetSkinImage(c.glyph)->GetWidth();
        const int y = rect.top + (20 - GetSkinImage(c.glyph)->GetHeight()) / 2;
        EXPECT_EQ(0, Mismatches(pixels, c.glyph, rect.left - glyphWidth - 2, y));
        for (unsigned int other : {39u, 41u, 43u, 45u})
            if (other != c.glyph) {
                // Each of the other three glyphs must differ at the same spot, so the glyph drawn
                // is the only one that matches.
                EXPECT_NE(0, Mismatches(pixels, other, rect.left - glyphWidth - 2, y)) << other;
            }
    }
    // No glyph: a collapsible node without children, and a row of a non-collapsible root.
    const RECT gamma = tree->GetNodeRect(Node(L"Gamma"));
    const ViewPixels pixels = PaintNow();
    // Gamma has no children, so the 16 columns left of it show only background.
    for (int x = gamma.left - 16; x < gamma.left; ++x) EXPECT_EQ(BACKGROUND, pixels.At(x, gamma.top + 10));
    auto bookmarks = std::make_shared<CBookmarkRootNode>();
    bookmarks->SetName(L"Bookmarks");
    bookmarks->AddChild(std::make_shared<CBookmarkNode>(1));
    bookmarks->UpdateLevel();
    tree->SetRoot(bookmarks);
    const RECT top = tree->GetNodeRect(bookmarks);
    const ViewPixels bookmarkPixels = PaintNow();
    for (int x = 0; x < top.left; ++x) EXPECT_NE(RGB(0x70, 0x70, 0x70), bookmarkPixels.At(x, top.top + 10));
}

TEST_F(TreeViewPaintTest, HighlightIsAGradientWhenFocusedOrDropTargetElseFlatGrey)
{
    // Row 2 starts at 4 + 2 * 20 = 44.
    tree->SelectNode(Node(L"Alpha1")); // row 2, top 44
    tree->SetFocus();
    ViewPixels pixels = PaintNow();
    EXPECT_TRUE(Near(GRADIENT_TOP, pixels.At(150, 45))) << std::hex << pixels.At(150, 45);
    EXPECT_TRUE(Near(GRADIENT_BOTTOM, pixels.At(150, 62))) << std::hex << pixels.At(150, 62);
    EXPECT_EQ(BACKGROUND, pixels.At(150, 44)) << "the band leaves a line above";
    EXPECT_EQ(BACKGROUND, pixels.At(0, 50)) << "and the first column";

    ::SetFocus(host.Window());
    pixels = PaintNow();
    EXPECT_EQ(UNFOCUSED, pixels.At(150, 45));
    EXPECT_EQ(UNFOCUSED, pixels.At(150, 62));

    // Row 4 starts at 84, so y 85 is the first line of its band.
    tree->SetDropHighlight(Node(L"Gamma")); // row 4, top 84
    EXPECT_EQ(Node(L"Gamma"), tree->GetDropHighlight());
    pixels = PaintNow();
    EXPECT_TRUE(Near(GRADIENT_TOP, pixels.At(150, 85)));
    // A drop highlight uses the gradient even when the tree lacks focus, while the selection stays
    // flat grey.
    EXPECT_EQ(UNFOCUSED, pixels.At(150, 45)) << "the selection stays grey";
    tree->SetDropHighlight(TreeNodePtr());
    pixels = PaintNow();
    EXPECT_EQ(BACKGROUND, pixels.At(150, 85));
}

TEST_F(TreeViewPaintTest, CountSuffixOnlyWhenTheHandlerSaysSo)
{
    // The suffix appears only when counts are on, a handler is bound and that handler sets show.
    // The handler is given the count type, a count of 0 and show set to false.
    const RECT label = tree->GetLabelRect(Node(L"Gamma"));
    const struct {
        const char* name;
        bool showCount, bound, answer;
        const wchar_t* text;
    } cases[] = {
        {"not shown", false, true, true, L"Gamma"},
        {"no handler", true, false, true, L"Gamma"},
        {"handler says no", true, true, false, L"Gamma"},
        {"handler says 12", true, true, true, L"Gamma (12)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree->SetShowItemCount(c.showCount);
        tree->SetItemCountType(ITEM_COUNT_ALL);
        if (c.bound)
            tree->SetOnQueryItemCount([answer = c.answer](TreeNodePtr, CItemCountType type, int& count, bool& show) {
                EXPECT_EQ(ITEM_COUNT_ALL, type);
                EXPECT_EQ(0, count);
                EXPECT_FALSE(show);
                count = 12;
                show = answer;
            });
        else
            tree->SetOnQueryItemCount(nullptr);
        const ViewPixels pixels = PaintNow();
        // The label starts 4 pixels below the top of its row. The text's right end must lie within
        // 4 pixels left of label.left plus the width of the expected text.
        const int end = TextEnd(pixels, label.top - 4);
        const int expected = label.left + NameSize(c.text).cx;
        EXPECT_LE(expected - 4, end);
        EXPECT_GE(expected, end);
    }
}

TEST_F(TreeViewPaintTest, IconFileDrawsInsteadOfTheSkinIconAndAMissingOneFallsBack)
{
    TempFolder folder;
    const CString iconPath = folder.WriteFile(L"Marker.ico", IconFile(MARKER));
    auto bookmarks = std::make_shared<CBookmarkRootNode>();
    bookmarks->SetName(L"Bookmarks");
    auto custom = std::make_shared<CBookmarkNode>(1);
    custom->SetName(L"Custom");
    custom->SetIconFile(iconPath);
    auto missing = std::make_shared<CBookmarkNode>(2);
    missing->SetName(L"Missing");
    missing->SetIconFile(folder / L"Gone.ico");
    bookmarks->AddChild(custom);
    bookmarks->AddChild(missing);
    bookmarks->UpdateLevel();
    tree->SetRoot(bookmarks);

    const ViewPixels pixels = PaintNow();
    const RECT customRect = tree->GetNodeRect(custom);
    const RECT missingRect = tree->GetNodeRect(missing);
    int marker = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) marker += pixels.At(customRect.left + x, customRect.top + 2 + y) == MARKER;
    // The custom icon replaces the skin icon and is drawn 16 x 16, 2 pixels below the row top.
    EXPECT_EQ(256, marker) << "the icon file, 16 x 16 at (x, top + 2)";
    // A missing file falls back to the node's skin image index, centred vertically in the row.
    const unsigned int folderIcon = static_cast<unsigned int>(missing->GetImageIndex());
    const int y = missingRect.top + (20 - GetSkinImage(folderIcon)->GetHeight()) / 2;
    EXPECT_EQ(0, Mismatches(pixels, folderIcon, missingRect.left, y)) << "the skin's folder icon";
    // y - 20 is the same position in the custom row, which sits one row above the missing one.
    EXPECT_NE(0, Mismatches(pixels, folderIcon, customRect.left, y - 20));
}

TEST_F(TreeViewPaintTest, ScreenshotOfContentAndBookmarkRootsWithCounts)
{
    // The content root beside the bookmark root, counts on.
    ViewHost wide(520, 220);
    CTreeView contents(services);
    CTreeView bookmarks(services);
    RECT left = {0, 0, 260, 220};
    RECT right = {260, 0, 520, 220};
    ASSERT_TRUE(contents.Create(wide.Window(), left, nullptr, 0, WS_EX_CLIENTEDGE));
    ASSERT_TRUE(bookmarks.Create(wide.Window(), right, nullptr, 0, WS_EX_CLIENTEDGE));
    auto count = [](TreeNodePtr node, CItemCountType, int& items, bool& show) {
        // Each count is three times the name's length, so "Kicks" shows 15.
        items = static_cast<int>(node->GetName().GetLength()) * 3;
        show = true;
    };
    for (CTreeView* view : {&contents, &bookmarks}) {
        view->SetShowItemCount(true);
        view->SetOnQueryItemCount(count);
    }
    auto top = std::make_shared<CContentTopNode>();
    top->SetName(L"Drum Loops");
    top->expanded = true;
    root->AddChild(top);
    for (const wchar_t* name : {L"Kicks", L"Snares", L"Hats"}) {
        auto node = std::make_shared<CContentNode>();
        node->SetName(name);
        top->AddChild(node);
    }
    root->UpdateLevel();
    contents.SetRoot(root);
    contents.SelectNode(Node(L"Alpha1"));

    auto bookmarkRoot = std::make_shared<CBookmarkRootNode>();
    bookmarkRoot->SetName(L"Bookmarks");
    int id = 1;
    for (const wchar_t* name : {L"Favourites", L"Pads", L"Risers"}) {
        auto node = std::make_shared<CBookmarkNode>(id++);
        node->SetName(name);
        bookmarkRoot->AddChild(node);
    }
    auto inner = std::make_shared<CBookmarkNode>(id++);
    inner->SetName(L"Soft pads");
    // Child 1 is "Pads"; it holds "Soft pads" and is expanded so that the selected inner node is
    // visible.
    bookmarkRoot->GetChild(1)->AddChild(inner);
    bookmarkRoot->GetChild(1)->expanded = true;
    bookmarkRoot->UpdateLevel();
    bookmarks.SetRoot(bookmarkRoot);
    bookmarks.SelectNode(inner);
    bookmarks.SetFocus();
    contents.Redraw();
    bookmarks.Redraw();
    // Pumping for 100 ms lets both windows finish painting before the screen is captured.
    ViewHost::Pump(100);

    const ViewPixels pixels = ViewHost::Screen(wide.Window());
    EXPECT_EQ(520, pixels.width);
    const CString screenshots = CString(L"" KORVID_SCREENSHOT_DIR);
    ::CreateDirectoryW(screenshots.GetString(), nullptr);
    EXPECT_TRUE(pixels.SavePng(screenshots + L"\\tree-view.png"));
}

} // namespace

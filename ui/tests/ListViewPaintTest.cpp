/*
 * Checks what the list view paints, pixel by pixel, on the fixture's host: row backgrounds,
 * selection frames and gradients with and without focus, the duration bar, grey text for missing
 * or unreadable files, scrolled rows, partial redraws and right-aligned text. Each test gives
 * items to the fixture's list and paints it, then compares colours at coordinates taken from the
 * fixture's column widths (Time 0..60, File name 60..180, Memo 180..280) and 18-pixel rows. The
 * constants below are the colours the tests expect the view to draw.
 */
#include "ListViewFixture.h"
#include "TempFolder.h"

#include <cfloat>

namespace {

// Unselected row backgrounds: row 0 is the even colour and row 1 the odd one, as the tests check
// at y 5 and y 18 + 5.
const COLORREF ODD_ROW = RGB(255, 255, 248);
const COLORREF EVEN_ROW = RGB(241, 241, 232);
// Fill of the duration bar behind unselected rows.
const COLORREF TIME_BAR = RGB(207, 237, 242);
// Vertical line at each column boundary, at x 60, 180 and 280 in the fixture.
const COLORREF SEPARATOR = RGB(227, 227, 200);
const COLORREF TEXT = RGB(75, 75, 75);
// Text colour of a file that is missing or could not be read; TEXT is the normal colour.
const COLORREF MISSING_TEXT = RGB(160, 160, 160);

// Ratios 0 and 1 give back the endpoints unchanged, and 0.5 from black to white gives 127 rather
// than 128, so the blend rounds down.
TEST(BlendColorTest, StepsInSixteenthsOf256)
{
    const struct {
        double ratio;
        COLORREF from, to, expected;
    } cases[] = {
        {0.0, RGB(247, 222, 204), RGB(247, 205, 175), RGB(247, 222, 204)},
        {0.5, RGB(0, 0, 0), RGB(255, 255, 255), RGB(127, 127, 127)},
        {4.0 / 18, RGB(247, 222, 204), RGB(247, 205, 175), RGB(247, 218, 197)}, // d = 56
        {1.0, RGB(10, 20, 30), RGB(200, 100, 50), RGB(200, 100, 50)},
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT, so the trace tags a failure with its ratio.
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(c.expected, BlendColor(c.ratio, c.from, c.to));
    }
}

// How many pixels of the rectangle have the colour.
int Count(const ViewPixels& pixels, RECT rect, COLORREF colour)
{
    int count = 0;
    // Right and bottom are exclusive, so {60, 0, 180, 18} covers exactly the file-name cell of row
    // 0.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) count += pixels.At(x, y) == colour;
    return count;
}

class ListViewPaintTest : public ListViewFixture {
protected:
    ViewPixels PaintNow()
    {
        // Invalidating first makes the whole client area repaint; the RedrawItemsOfPath test calls
        // ViewHost::Paint without it to see only the rows the list invalidated itself.
        list->Invalidate();
        return ViewHost::Paint(*list);
    }
    // The file-name cell of a row (18 high).
    RECT NameCell(int index) { return {60, index * 18, 180, index * 18 + 18}; }
    // Lets the checker answer and timer 3 repaint until the row turns grey (3 s at most).
    ViewPixels WaitForGrey(int index)
    {
        ViewPixels pixels = ViewHost::Paint(*list);
        // Polls at most 30 times, 100 ms apart, and stops at the first grey pixel in the name
        // cell; on a timeout it returns the last paint, and the caller's checks then fail.
        for (int i = 0; i < 30 && Count(pixels, NameCell(index), MISSING_TEXT) == 0; ++i) {
            ViewHost::Pump(100);
            pixels = ViewHost::Paint(*list);
        }
        return pixels;
    }
};

TEST_F(ListViewPaintTest, RowsAlternateAndSelectionsShowByFocus)
{
    ListItemVector items = MakeItems(4);
    list->SetItems(items);
    list->SelectItems({items[1], items[2]});
    list->SetFocus();
    ViewPixels pixels = PaintNow();
    // Row 0 is unselected: even background, with separators at 60, 180 and 280 (60 + 120 + 100).
    EXPECT_EQ(EVEN_ROW, pixels.At(1, 5));
    EXPECT_EQ(SEPARATOR, pixels.At(60, 5));
    EXPECT_EQ(SEPARATOR, pixels.At(180, 5));
    EXPECT_EQ(SEPARATOR, pixels.At(280, 5));
    // Selected and focused: frames, 4-pixel gradient bands, the last line.
    const int top = 18;
    // Row 1 is selected and the list has focus: x 0 and 1 are frame lines, and from x 2 on the
    // fill is a vertical gradient in 4-pixel bands, so y 5 falls in the band of ratio 4/18 and y
    // 13 in the band of 12/18.
    EXPECT_EQ(RGB(241, 201, 173), pixels.At(0, top + 5));
    EXPECT_EQ(RGB(249, 227, 212), pixels.At(1, top + 5));
    EXPECT_EQ(BlendColor(4.0 / 18, RGB(247, 222, 204), RGB(247, 205, 175)), pixels.At(2, top + 5));
    EXPECT_EQ(BlendColor(12.0 / 18, RGB(247, 222, 204), RGB(247, 205, 175)), pixels.At(2, top + 13));
    EXPECT_EQ(RGB(247, 205, 175), pixels.At(300, top + 17));
    EXPECT_EQ(SEPARATOR, pixels.At(60, top + 5));

    ::SetFocus(host.Window());
    // Once focus moves to the host window, the same selection repaints in greys, separator
    // included.
    pixels = PaintNow();
    EXPECT_EQ(RGB(208, 208, 208), pixels.At(2, top + 5));
    EXPECT_EQ(RGB(224, 224, 224), pixels.At(300, top + 17));
    EXPECT_EQ(RGB(191, 190, 190), pixels.At(60, top + 5));
    // Row 3 is unselected and odd, so the alternation carries on past the selection.
    EXPECT_EQ(ODD_ROW, pixels.At(1, 3 * 18 + 5));
}

TEST_F(ListViewPaintTest, EmptyListShowsAlternatingRowsWithSeparatorsAndOneRowOfRange)
{
    list->SetItems({});
    ViewPixels pixels = PaintNow();
    EXPECT_EQ(EVEN_ROW, pixels.At(1, 5));
    EXPECT_EQ(ODD_ROW, pixels.At(1, 18 + 5));
    EXPECT_EQ(SEPARATOR, pixels.At(180, 18 + 5));
    // With no items the view still paints alternating empty rows. The vertical extent is one
    // 18-pixel row, and the horizontal extent is the visible widths 60 + 120 + 100 plus 2, leaving
    // out the hidden Genre column.
    EXPECT_EQ(18, list->m_vAxis.extent);
    EXPECT_EQ(60 + 120 + 100 + 2, list->m_hAxis.extent);
}

TEST_F(ListViewPaintTest, TimeBarIsSixtyPixelsPerSecondBehindUnselectedRows)
{
    ListItemVector items = MakeItems(3);
    items[0]->duration = 0;
    items[1]->duration = 10;
    items[2]->duration = DBL_MAX; // clamped, not overflowed
    list->SetItems(items);
    ViewPixels pixels = PaintNow();
    EXPECT_EQ(EVEN_ROW, pixels.At(2, 5)) << "0 seconds: no bar";
    const int top = 18;
    EXPECT_EQ(ODD_ROW, pixels.At(1, top + 5));
    // The bar starts at x 2 and grows by 60 pixels per second.
    EXPECT_EQ(TIME_BAR, pixels.At(2, top + 5));
    EXPECT_EQ(TIME_BAR, pixels.At(601, top + 5));
    EXPECT_EQ(ODD_ROW, pixels.At(602, top + 5)) << "10 seconds: 600 pixels from x 2";
    EXPECT_EQ(ODD_ROW, pixels.At(400, top)) << "one pixel free at the top";
    EXPECT_EQ(ODD_ROW, pixels.At(400, top + 17)) << "and at the bottom";
    EXPECT_EQ(TIME_BAR, pixels.At(pixels.width - 1, 2 * 18 + 5)) << "a huge duration reaches the edge";

    list->SelectItems({items[1]});
    list->m_showTimeBar = true;
    ::SetFocus(host.Window());
    pixels = PaintNow();
    EXPECT_EQ(RGB(208, 208, 208), pixels.At(400, top + 5)) << "no bar behind a selected row";
    // With m_showTimeBar off, the unselected row 2 loses the bar that its huge duration drew
    // before.
    list->m_showTimeBar = false;
    pixels = PaintNow();
    EXPECT_EQ(EVEN_ROW, pixels.At(400, 2 * 18 + 5));
}

TEST_F(ListViewPaintTest, MissingAndUnreadableFilesAreGreyUnlessTheTrashIsShown)
{
    TempFolder folder;
    // Only Item0 and Item2 are written to the real temporary folder; Item1 is never created.
    ListItemVector items = MakeItems(3, folder.Path());
    folder.WriteFile(L"Item0.wav", "RIFF");
    folder.WriteFile(L"Item2.wav", "RIFF");
    items[2]->sampleRate = 0; // exists but could not be read
    list->SetItems(items);
    // The first paint sets off the existence check; WaitForGrey then pumps messages until row 1
    // repaints in grey.
    PaintNow();
    ViewPixels pixels = WaitForGrey(1);
    EXPECT_GT(Count(pixels, NameCell(0), TEXT), 0);
    EXPECT_EQ(0, Count(pixels, NameCell(0), MISSING_TEXT));
    EXPECT_GT(Count(pixels, NameCell(1), MISSING_TEXT), 0) << "Item1.wav does not exist";
    EXPECT_EQ(0, Count(pixels, NameCell(1), TEXT));
    EXPECT_GT(Count(pixels, NameCell(2), MISSING_TEXT), 0) << "sample rate 0";
}

TEST_F(ListViewPaintTest, TrashModeAsksNoExistenceAndGreysNothingMissing)
{
    TempFolder folder;
    ListItemVector items = MakeItems(2, folder.Path());
    // With m_skipExistenceCheck set, the missing Item1 still paints in normal text after 400 ms of
    // pumping.
    list->m_skipExistenceCheck = true;
    list->SetItems(items);
    PaintNow();
    ViewHost::Pump(400);
    ViewPixels pixels = PaintNow();
    EXPECT_GT(Count(pixels, NameCell(1), TEXT), 0);
    EXPECT_EQ(0, Count(pixels, NameCell(1), MISSING_TEXT));
    // Leaving trash mode: the answers arrive only now, so nothing had been asked.
    list->m_skipExistenceCheck = false;
    PaintNow();
    EXPECT_GT(Count(WaitForGrey(1), NameCell(1), MISSING_TEXT), 0);
}

TEST_F(ListViewPaintTest, ScrolledBetweenRowsDrawsWholeRowsFromTheTop)
{
    ListItemVector items = MakeItems(40);
    list->SetItems(items);
    PaintNow();
    // Position 25 lies between row 1 (18..35) and row 2. The paint still starts row 1 at y 0 while
    // the position stays 25, and ItemAt and GetPaintedRows use the same mapping: y 0..17 is row 1
    // and y 18 is row 2.
    list->m_vAxis.position = 25;
    ViewPixels pixels = PaintNow();
    EXPECT_EQ(25, list->m_vAxis.position);
    EXPECT_EQ(ODD_ROW, pixels.At(1, 0)) << "row 1 starts at the top";
    EXPECT_EQ(EVEN_ROW, pixels.At(1, 18));
    EXPECT_EQ(items[1], list->ItemAt(0));
    EXPECT_EQ(items[1], list->ItemAt(17));
    EXPECT_EQ(items[2], list->ItemAt(18));
    ASSERT_FALSE(list->GetPaintedRows().empty());
    EXPECT_EQ(1, list->GetPaintedRows().front().index);
    EXPECT_EQ(0, list->GetPaintedRows().front().top);
}

TEST_F(ListViewPaintTest, RedrawItemsOfPathPaintsOnlyThatFilesRows)
{
    ListItemVector items = MakeItems(3);
    list->SetItems(items);
    ::SetFocus(host.Window());
    PaintNow();
    // Changed behind the list's back: only the redrawn row shows it.
    items[0]->selected = true;
    items[2]->selected = true;
    // This path differs from items[2]'s only in letter case, so the match ignores case. Only row 2
    // is invalidated and painted again; row 0 keeps its unselected background although its flag is
    // set.
    list->RedrawItemsOfPath(L"c:\\SOUNDS\\item2.WAV");
    ViewPixels pixels = ViewHost::Paint(*list);
    EXPECT_EQ(EVEN_ROW, pixels.At(2, 5));
    EXPECT_EQ(RGB(208, 208, 208), pixels.At(2, 2 * 18 + 5));
}

TEST_F(ListViewPaintTest, RightAlignedTextThatDoesNotFitStartsAtTheLeft)
{
    ListItemVector items = MakeItems(2);
    items[0]->SetMemo(L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    items[1]->SetMemo(L"W");
    // Memo spans x 180..280. Thirty-two W's overflow its 100 pixels and start at the left edge. A
    // single W is drawn right-aligned, so its left 20 pixels stay free and its ink falls in the
    // last 20.
    Column(COLUMN_USER_MEMO)->alignment = CListColumn::ALIGN_RIGHT;
    list->SetItems(items);
    ViewPixels pixels = PaintNow();
    const RECT leftPart0 = {180, 0, 200, 18};
    const RECT leftPart1 = {180, 18, 200, 36};
    const RECT rightPart1 = {260, 18, 280, 36};
    EXPECT_GT(Count(pixels, leftPart0, TEXT), 0);
    EXPECT_EQ(0, Count(pixels, leftPart1, TEXT));
    EXPECT_GT(Count(pixels, rightPart1, TEXT), 0);
}

} // namespace

/*
 * Shows downloaded advert pictures one at a time in a double-buffered child window. StartDownload
 * starts DownloadThread and a poll timer. On each DOWNLOAD_TIMER tick, once the thread has ended,
 * OnDownloaded takes the job's items, clears the old pictures and turns the blocks into IPicture
 * objects within a short time budget per tick. FinishCollection then builds the display order and
 * starts the rotation timer. Painting goes through a back buffer that Invalidate marks dirty. A
 * mouse press records a mode, and the matching release turns it into a click or close event.
 */
#include "BannerView.h"

#include "BufferedPaint.h"
#include "SkinImages.h"
#include "ViewDrawing.h"
#include "ViewInput.h"

#include <process.h>

#include <algorithm>
#include <chrono>

namespace {

const unsigned int CLOSE_BOX_IMAGE = 128;
const int CLOSE_BOX_MARGIN = 8;
const int EMPTY_HEIGHT = 200;
const int HEIGHT_MARGIN = 20;
const COLORREF BACKGROUND = RGB(255, 255, 248);
const COLORREF FRAME = RGB(227, 227, 200);
const int HIMETRIC_PER_INCH = 2540;
// How long one collection tick goes on making pictures, well inside the
// timer's period.
const std::chrono::milliseconds COLLECTION_BUDGET(10);

SIZE CloseBoxSize()
{
    const SkinImagePtr image = GetSkinImage(CLOSE_BOX_IMAGE);
    return image ? SIZE{image->GetWidth(), image->GetHeight()} : SIZE{0, 0};
}

// The picture's extent in HIMETRIC units (hundredths of a millimetre).
SIZE HimetricSize(IPicture* picture)
{
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    return {width, height};
}

} // namespace

CBannerView::CBannerView()
{
    // The screen's DPI is read once; PictureSize uses it to turn HIMETRIC extents into pixels.
    HDC screen = ::GetDC(nullptr);
    m_resolutionX = ::GetDeviceCaps(screen, LOGPIXELSX);
    m_resolutionY = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
}

CBannerView::~CBannerView()
{
    // Both timers are killed by these calls, which need the window, so they run before
    // DestroyWindow.
    StopDownload();
    Clear();
    if (IsWindow()) DestroyWindow();
}

bool CBannerView::StartDownload(const CStoreServer& server)
{
    // A download that is running or still being collected counts as success, and nothing new
    // starts.
    if (IsDownloading()) return true;
    // Without the window no timer would ever collect the thread's result.
    if (!IsWindow()) return false;
    auto job = std::make_shared<CDownloadJob>();
    // A manual-reset event stays set, so every later IsSignalled check in the thread sees the
    // stop, not only the first one.
    job->stopEvent.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!job->stopEvent.IsValid()) return false;
    job->server = server;
    // The thread gets its own heap copy of the shared pointer. It is released below only after the
    // thread has started; on failure the unique_ptr deletes it.
    auto threadsJob = std::make_unique<std::shared_ptr<CDownloadJob>>(job);
    m_downloadThread.Reset(
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, DownloadThread, threadsJob.get(), 0, nullptr)));
    if (!m_downloadThread.IsValid()) return false;
    threadsJob.release();
    m_job = job;
    SetTimer(DOWNLOAD_TIMER, DOWNLOAD_POLL_MS);
    return true;
}

void CBannerView::StopDownload()
{
    // m_job is set together with the thread handle, so it is non-null here.
    if (m_downloadThread.IsValid()) {
        ::SetEvent(m_job->stopEvent.Get());
        // A thread still inside a network call after the wait ends by
        // itself; its job is its own, so nothing it touches goes away.
        ::WaitForSingleObject(m_downloadThread.Get(), STOP_WAIT_MS);
        // The handle is dropped whether or not the thread ended within STOP_WAIT_MS.
        m_downloadThread.Reset();
    }
    m_job.reset();
    m_collecting = false;
    m_downloadedItems.clear();
    if (IsWindow()) KillTimer(DOWNLOAD_TIMER);
}

int CBannerView::GetPreferredHeight() const
{
    // Example: with a close box 16 high and a tallest picture 60 high, the result is 16 + 60 + 20
    // = 96.
    if (m_bannerHeight == 0) return EMPTY_HEIGHT;
    return CloseBoxSize().cy + m_bannerHeight + HEIGHT_MARGIN;
}

CString CBannerView::GetCurrentLink() const
{
    // m_current indexes m_order, whose entries index the parallel m_pictures and m_links.
    if (m_current < 0 || m_current >= static_cast<int>(m_order.size())) return CString();
    return m_links[m_order[m_current]];
}

void CBannerView::ShowNextBanner()
{
    if (m_pictures.empty()) return;
    // Wraps around: with 3 pictures, index 2 becomes 0.
    ++m_current;
    if (m_current >= static_cast<int>(m_pictures.size())) m_current = 0;
    Invalidate();
    RaiseEvent(OnBannerChanged);
    // The next change comes a full interval after this one.
    if (m_interval > 0 && IsWindow()) SetTimer(ROTATION_TIMER, static_cast<UINT>(m_interval));
}

RECT CBannerView::GetCloseButtonRect() const
{
    RECT client = {};
    if (IsWindow()) GetClientRect(&client);
    const SIZE box = CloseBoxSize();
    // The close area is the box plus CLOSE_BOX_MARGIN at the top right corner. Example: client
    // right 300 and a 16×16 box give {276, 0, 300, 24}.
    return {client.right - box.cx - CLOSE_BOX_MARGIN, 0, client.right, box.cy + CLOSE_BOX_MARGIN};
}

void CBannerView::Clear()
{
    // Only the shown pictures and rotation are reset; download and collection state are left as
    // they are.
    m_pictures.clear();
    m_links.clear();
    m_order.clear();
    m_bannerHeight = 0;
    m_current = 0;
    m_interval = 0;
    if (IsWindow()) KillTimer(ROTATION_TIMER);
}

void CBannerView::Invalidate()
{
    m_dirty = true;
    // The erase flag is TRUE, but OnEraseBackground returns 1 without painting.
    if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBannerView::Redraw()
{
    RedrawBuffered(m_hWnd, m_dirty, [this] { Paint(); });
}

SIZE CBannerView::PictureSize(IPicture* picture) const
{
    const SIZE extent = HimetricSize(picture);
    // MulDiv scales with rounding. Example: at 96 DPI, 5080 HIMETRIC (two inches) gives 192
    // pixels.
    return {::MulDiv(m_resolutionX, extent.cx, HIMETRIC_PER_INCH), ::MulDiv(m_resolutionY, extent.cy, HIMETRIC_PER_INCH)};
}

void CBannerView::Paint()
{
    RECT client = {};
    GetClientRect(&client);
    EnsureBackBuffer(m_bitmap, m_hWnd, client.right, client.bottom);
    HDC dc = *m_bitmap;
    FillSolid(dc, client, BACKGROUND);

    const SIZE box = CloseBoxSize();
    // This guard covers an empty m_order, as during collection or after Clear.
    if (m_current >= 0 && m_current < static_cast<int>(m_order.size())) {
        IPicture* picture = m_pictures[m_order[m_current]];
        const SIZE size = PictureSize(picture);
        const SIZE extent = HimetricSize(picture);
        // The source rectangle runs upwards from the picture's bottom edge.
        picture->Render(dc, (client.right - size.cx) / 2, box.cy + (m_bannerHeight - size.cy) / 2 + CLOSE_BOX_MARGIN,
                        size.cx, size.cy, 0, extent.cy, extent.cx, -extent.cy, nullptr);
    }
    const RECT close = GetCloseButtonRect();
    // The close image sits 4 pixels inside its hit rectangle.
    DrawSkinImage(dc, GetSkinImage(CLOSE_BOX_IMAGE), close.left + 4, close.top + 4);
    FrameSolid(dc, client, FRAME);
}

void CBannerView::OnDownloaded()
{
    if (m_downloadThread.IsValid()) {
        // While the thread runs, the tick returns at once.
        if (::WaitForSingleObject(m_downloadThread.Get(), 0) != WAIT_OBJECT_0) return;
        m_downloadThread.Reset();
        // The thread is known to have ended here, so moving its items cannot race its writes.
        m_downloadedItems = std::move(m_job->items);
        m_downloadedInterval = m_job->interval;
        m_job.reset();
        // The previous pictures are dropped before any new one is made, so the strip shows nothing
        // until FinishCollection.
        Clear();
        m_collecting = true;
        m_collected = 0;
    }
    // A tick with neither a thread nor a collection has nothing to do, so the timer is stopped.
    if (!m_collecting) {
        KillTimer(DOWNLOAD_TIMER);
        return;
    }
    // Pictures are made a few at a time, so that no tick holds the user
    // interface for long; each block is freed once its picture is made.
    const auto start = std::chrono::steady_clock::now();
    // do-while guarantees at least one picture per tick, even when a single load takes longer than
    // the budget.
    do {
        if (m_collected == m_downloadedItems.size()) {
            FinishCollection();
            return;
        }
        LoadPicture(*m_downloadedItems[m_collected]);
        m_downloadedItems[m_collected++].reset();
    } while (std::chrono::steady_clock::now() - start < COLLECTION_BUDGET);
}

void CBannerView::FinishCollection()
{
    KillTimer(DOWNLOAD_TIMER);
    m_collecting = false;
    m_downloadedItems.clear();
    m_interval = m_downloadedInterval;
    // The order is the identity: 0, 1, … n−1.
    for (unsigned i = 0; i < m_pictures.size(); ++i) m_order.push_back(i);
    if (!m_pictures.empty() && m_interval > 0) SetTimer(ROTATION_TIMER, static_cast<UINT>(m_interval));
    Invalidate();
    RaiseEvent(OnBannersLoaded);
}

void CBannerView::LoadPicture(const CDownloadedItem& item)
{
    CComPtr<IStream> stream;
    // The stream leaves the block to the item, which frees it.
    if (FAILED(::CreateStreamOnHGlobal(item.GetMemory(), FALSE, &stream))) return;
    CComPtr<IPicture> picture;
    const LONG size = static_cast<LONG>(::GlobalSize(item.GetMemory()));
    // A block that fails to load is skipped along with its link, which keeps m_links parallel to
    // m_pictures.
    if (FAILED(::OleLoadPicture(stream, size, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture))) || !picture)
        return;
    // m_bannerHeight tracks the tallest picture loaded so far.
    m_bannerHeight = std::max(m_bannerHeight, static_cast<int>(PictureSize(picture).cy));
    m_pictures.push_back(picture);
    m_links.push_back(item.GetLink());
}

LRESULT CBannerView::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    Redraw();
    return 0;
}

LRESULT CBannerView::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    PaintBuffered(m_hWnd, wParam, m_bitmap, m_dirty, [this] { Paint(); });
    return 0;
}

LRESULT CBannerView::OnSetCursor(UINT, WPARAM, LPARAM, BOOL&)
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}

LRESULT CBannerView::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (wParam == ROTATION_TIMER) {
        // While the cursor rests on the strip no rotation happens; the still-running timer tries
        // again on its next tick.
        if (!CursorInWindowRect(m_hWnd)) ShowNextBanner();
    } else if (wParam == DOWNLOAD_TIMER) {
        OnDownloaded();
    } else {
        // Other timer ids are left for the next handlers.
        bHandled = FALSE;
    }
    return 0;
}

LRESULT CBannerView::OnButtonDown(UINT message, WPARAM, LPARAM lParam, BOOL&)
{
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetCapture();
    SetFocus();
    m_mouseMode = MODE_NONE;
    // Right presses take capture but end with MODE_NONE, so their release raises nothing.
    if (::GetCapture() == m_hWnd && IsLeftButton(message)) {
        const RECT close = GetCloseButtonRect();
        const POINT point = PointOf(lParam);
        // The close area lies inside the client area, so it is tested first.
        m_mouseMode = ::PtInRect(&close, point) ? MODE_CLOSE : MODE_PICTURE;
    }
    return 0;
}

LRESULT CBannerView::OnButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // The mode is read before ReleaseCapture because releasing sends WM_CAPTURECHANGED, whose
    // handler clears it.
    const int mode = m_mouseMode;
    m_mouseMode = MODE_NONE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    const POINT point = PointOf(lParam);
    RECT client = {};
    GetClientRect(&client);
    const RECT close = GetCloseButtonRect();
    // An event fires only when the button is released inside the same area where it was pressed.
    if (mode == MODE_PICTURE && ::PtInRect(&client, point)) RaiseEvent(OnClick);
    if (mode == MODE_CLOSE && ::PtInRect(&close, point)) RaiseEvent(OnClose);
    Invalidate();
    return 0;
}

LRESULT CBannerView::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    // Losing capture to another window cancels any pending click.
    m_mouseMode = MODE_NONE;
    Invalidate();
    return 0;
}

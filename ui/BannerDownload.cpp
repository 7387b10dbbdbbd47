// The banner's download thread and the blocks it hands to the view.
#include "BannerView.h"

#include "AdvertList.h"
#include "ComInitializer.h"
#include "Inet.h"
#include "Text.h"

#include <cstring>

namespace {

const DWORD HTTP_OK = 200;

// Only the raster formats an advert uses go to the system's picture loader,
// which also reads metafiles and icons.
bool IsPictureData(const std::string& bytes)
{
    // A buffer counts as a picture only when it starts with one of these signatures and holds at
    // least one byte more than it.
    static const char* const signatures[] = {"\x89PNG\r\n\x1a\n", "GIF87a", "GIF89a", "\xFF\xD8\xFF", "BM"};
    for (const char* signature : signatures) {
        const size_t length = std::strlen(signature);
        if (bytes.size() > length && bytes.compare(0, length, signature) == 0) return true;
    }
    return false;
}

bool IsSignalled(HANDLE event)
{
    // This is a zero-time wait, so it never blocks. It is true only when the stop event is already
    // set.
    return ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

} // namespace

std::shared_ptr<CBannerView::CDownloadedItem> CBannerView::CDownloadedItem::Create(const std::string& bytes,
                                                                                const CString& link)
{
    std::shared_ptr<CDownloadedItem> item(new CDownloadedItem(link));
    // The block is movable so that CreateStreamOnHGlobal can take it later.
    item->m_memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (!item->m_memory) return nullptr;
    void* data = ::GlobalLock(item->m_memory);
    // Returning here drops the shared pointer, and its destructor frees the block that was already
    // allocated.
    if (!data) return nullptr;
    std::memcpy(data, bytes.data(), bytes.size());
    ::GlobalUnlock(item->m_memory);
    return item;
}

CBannerView::CDownloadedItem::~CDownloadedItem()
{
    if (m_memory) ::GlobalFree(m_memory);
}

unsigned __stdcall CBannerView::DownloadThread(void* job)
{
    // The unique_ptr owns the heap-held shared pointer that StartDownload released, so the
    // thread's job reference is dropped however Download returns.
    std::unique_ptr<std::shared_ptr<CDownloadJob>> held(static_cast<std::shared_ptr<CDownloadJob>*>(job));
    try {
        Download(**held);
    } catch (...) {
        // A failure of any kind publishes nothing; the strip stays empty.
    }
    return 0;
}

void CBannerView::Download(CDownloadJob& job)
{
    // COM is initialised on this thread because ParseAdvertList requires it.
    CComInitializer com;
    if (!com.Succeeded()) return;
    const HANDLE stop = job.stopEvent.Get();

    CInet inet;
    inet.maxResponseSize = MAX_LIST_BYTES;
    // A failed request, a status other than 200, a stop or an empty body each return before
    // anything is published, so job.items stays empty.
    const bool listed = inet.Get(zel::ToCodePage(job.server.GetUrl(ADVERT_LIST_PATH), CP_THREAD_ACP), stop);
    if (!listed || inet.httpStatus != HTTP_OK || IsSignalled(stop) || inet.response.empty()) return;
    CAdvertList list;
    if (!ParseAdvertList(inet.response, job.server.host, list)) return;

    std::vector<std::shared_ptr<CDownloadedItem>> items;
    // Each picture request is capped at MAX_PICTURE_BYTES instead of the list's cap.
    inet.maxResponseSize = MAX_PICTURE_BYTES;
    for (const CAdvertItem& advert : list.items) {
        if (inet.Get(zel::ToCodePage(advert.image, CP_THREAD_ACP), stop) && inet.httpStatus == HTTP_OK &&
            IsPictureData(inet.response)) {
            std::shared_ptr<CDownloadedItem> item = CDownloadedItem::Create(inet.response, advert.link);
            if (item) items.push_back(item);
        }
        // The stop is checked after every picture, so a stop during the list returns without
        // publishing the pictures fetched so far.
        if (IsSignalled(stop)) return;
    }

    // These fields are written only after every item has been tried. The view reads them only once
    // its zero-time wait on the thread succeeds.
    job.interval = list.interval;
    job.items = std::move(items);
}

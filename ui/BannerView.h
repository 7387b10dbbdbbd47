// CBannerView: the advert strip at the bottom of the folder pane. A
// background thread downloads the store's advert list and its pictures once;
// the view then shows one picture at a time, centred, and rotates to the next
// after the list's interval unless the cursor rests on the strip. A click on
// the picture and a click on the close box are events for the core.
#pragma once

#include "BitmapDC.h"
#include "CWindowImpl.h"
#include "ComPtr.h"
#include "HandleOwner.h"
#include "StoreServer.h"
#include "ViewEvent.h"

#include <ocidl.h>
#include <olectl.h>

#include <memory>
#include <string>
#include <vector>

class CBannerView : public CWindowImpl<CBannerView> {
public:
    enum MouseMode { MODE_NONE = 0, MODE_PICTURE = 1, MODE_CLOSE = 2 };
    enum Timer : UINT_PTR { ROTATION_TIMER = 1, DOWNLOAD_TIMER = 2 };
    // How often the user-interface thread looks whether the download ended.
    static constexpr UINT DOWNLOAD_POLL_MS = 60;
    // Bounds on what the network may hand the program.
    static constexpr size_t MAX_LIST_BYTES = 256 * 1024;
    static constexpr size_t MAX_PICTURE_BYTES = 2 * 1024 * 1024;
    // The store's advert list on its web server.
    static constexpr const wchar_t* ADVERT_LIST_PATH = L"/korvid/advert.txt";

    // The bytes of one downloaded picture in a movable global block, freed
    // with the item, and the link of the picture.
    class CDownloadedItem {
    public:
        // Empty when the block cannot be allocated or locked.
        static std::shared_ptr<CDownloadedItem> Create(const std::string& bytes, const CString& link);
        ~CDownloadedItem();
        CDownloadedItem(const CDownloadedItem&) = delete;
        CDownloadedItem& operator=(const CDownloadedItem&) = delete;

        HGLOBAL GetMemory() const { return m_memory; }
        const CString& GetLink() const { return m_link; }

    private:
        explicit CDownloadedItem(const CString& link) : m_link(link) {}

        HGLOBAL m_memory = nullptr;
        CString m_link;
    };

    // What one download shares with its thread. The thread holds a
    // reference of its own, so a stop that gives up waiting for it frees
    // nothing the thread still uses.
    struct CDownloadJob {
        CHandleOwner stopEvent;
        CStoreServer server;
        // Written by the thread just before it ends; read only after a
        // zero-time wait on the thread succeeded.
        std::vector<std::shared_ptr<CDownloadedItem>> items;
        int interval = 0;
    };
    // How long a stop waits for the thread before leaving it to end by
    // itself: a connection the network library keeps trying must not hold
    // the program's exit.
    static constexpr DWORD STOP_WAIT_MS = 300;

    CBannerView();
    ~CBannerView() override;
    CBannerView(const CBannerView&) = delete;
    CBannerView& operator=(const CBannerView&) = delete;

    // Starts the download from the server on its own thread, and the timer
    // that collects it, unless a download is already held. Done by the core
    // once the views exist. False when the window does not exist or no
    // thread could be started.
    bool StartDownload(const CStoreServer& server);
    // Ends a download that is under way (waiting a short while for its
    // thread) and drops what it brought so far; the pictures already shown
    // stay. A later StartDownload starts afresh.
    void StopDownload();
    // From the start until the pictures have all been made.
    bool IsDownloading() const { return m_downloadThread.IsValid() || m_collecting; }

    // 200 while no picture is loaded, else the close box, the highest
    // picture and 20 pixels of margin.
    int GetPreferredHeight() const;
    // The link of the picture shown, empty when none is shown.
    CString GetCurrentLink() const;
    void ShowNextBanner();
    RECT GetCloseButtonRect() const;
    void Clear();

    int GetPictureCount() const { return static_cast<int>(m_pictures.size()); }
    int GetCurrent() const { return m_current; }
    int GetInterval() const { return m_interval; }
    int GetMouseMode() const { return m_mouseMode; }

    void Invalidate();
    void Redraw();
    void Paint();

    // The download thread's procedure; its argument is a heap-held shared
    // pointer to its job, which the thread deletes.
    static unsigned __stdcall DownloadThread(void* job);

    KORVID_VIEW_EVENT(OnClick, void())
    KORVID_VIEW_EVENT(OnBannerChanged, void())
    KORVID_VIEW_EVENT(OnBannersLoaded, void())
    KORVID_VIEW_EVENT(OnClose, void())

    BEGIN_MSG_MAP(CBannerView)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_RBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    END_MSG_MAP()

private:
    // What the download thread does; it publishes only when it got a list.
    static void Download(CDownloadJob& job);
    void OnDownloaded();
    void FinishCollection();
    void LoadPicture(const CDownloadedItem& item);
    SIZE PictureSize(IPicture* picture) const;

    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSetCursor(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);

    int m_resolutionX;
    int m_resolutionY;
    std::vector<CComPtr<IPicture>> m_pictures;
    std::vector<CString> m_links;
    int m_interval = 0;
    int m_current = 0;
    std::vector<unsigned> m_order;
    int m_bannerHeight = 0;
    CHandleOwner m_downloadThread;
    std::shared_ptr<CDownloadJob> m_job;
    // The ended job's items while they are made into pictures.
    std::vector<std::shared_ptr<CDownloadedItem>> m_downloadedItems;
    int m_downloadedInterval = 0;
    // The thread has ended and its items are being made into pictures; the
    // first m_collected of them are done.
    bool m_collecting = false;
    size_t m_collected = 0;
    std::shared_ptr<zel::CBitmapDC> m_bitmap;
    bool m_dirty = true;
    int m_mouseMode = MODE_NONE;
};

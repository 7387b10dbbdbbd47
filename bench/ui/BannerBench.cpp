// The banner strip: the user-interface thread's longest step while it
// collects 20 pictures of 200 KB each (goal: under one 60 ms tick of the
// collection timer), and the time from destroying the view to its return
// during a download, against a server that trickles (goal 1 s) and against
// one that never answers (reported; Wine bounds it by WinInet's 5 s limits).
// Run by hand: bench/ui/banner.sh
#include "AdvertServer.h"
#include "BannerView.h"
#include "../BenchSupport.h"
#include "ComApartment.h"
#include "PictureBytes.h"
#include "ViewHost.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const int PICTURES = 20;
const int ROUNDS = 5;

// Dispatches messages until the view has collected its download; returns
// the longest single dispatch in milliseconds.
double LongestStepUntilLoaded(CBannerView& view)
{
    double longest = 0;
    const double end = Seconds() + 60;
    while (view.IsDownloading() && Seconds() < end) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            const double start = Seconds();
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
            longest = std::max(longest, (Seconds() - start) * 1000);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return longest;
}

void BenchCollection(ViewHost& host)
{
    AdvertServer server;
    std::vector<std::string> paths;
    for (int i = 0; i < PICTURES; ++i) {
        const std::string path = "/" + std::to_string(i) + ".bmp";
        // 261 x 255 pixels at 3 bytes a pixel with padded rows: about 200 KB.
        server.files[path] = MakeBmp(261, 255, RGB(i * 12, 100, 255 - i * 12));
        paths.push_back(path);
    }
    server.SetList("0", paths);
    std::vector<double> steps;
    for (int round = 0; round < ROUNDS; ++round) {
        CBannerView view;
        RECT rect = {0, 0, 300, 200};
        view.Create(host.Window(), rect);
        if (!view.StartDownload(server.Store())) return;
        steps.push_back(LongestStepUntilLoaded(view));
        if (view.GetPictureCount() != PICTURES) std::printf("round %d: only %d pictures\n", round, view.GetPictureCount());
    }
    std::printf("collect %d pictures of %zu KB: longest UI step %.1f ms median, %.1f ms worst of %d (goal < 60 ms)\n",
                PICTURES, server.files["/0.bmp"].size() / 1024, Median(steps), *std::max_element(steps.begin(), steps.end()),
                ROUNDS);
}

// Destroys a view whose download has reached the server; returns the time
// the destructor took in milliseconds.
double DestroyDuringDownload(ViewHost& host, LocalHttpServer& server, HANDLE asked)
{
    ::ResetEvent(asked);
    auto view = std::make_unique<CBannerView>();
    RECT rect = {0, 0, 300, 200};
    view->Create(host.Window(), rect);
    view->StartDownload(LocalStore(server.Port()));
    ::WaitForSingleObject(asked, 10000);
    ::Sleep(300);
    const double start = Seconds();
    view.reset();
    return (Seconds() - start) * 1000;
}

void BenchDestruction(ViewHost& host)
{
    HANDLE asked = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        LocalHttpServer trickling(TricklingList(asked), 120000);
        std::vector<double> times;
        for (int round = 0; round < ROUNDS; ++round) times.push_back(DestroyDuringDownload(host, trickling, asked));
        std::printf("destroy during a trickling download: %.0f ms median, %.0f ms worst of %d (goal < 1000 ms)\n",
                    Median(times), *std::max_element(times.begin(), times.end()), ROUNDS);
    }
    {
        LocalHttpServer silent([asked](LocalHttpServer& self, SOCKET, const std::string&) {
            ::SetEvent(asked);
            self.Pause(30000);
        }, 60000);
        const double time = DestroyDuringDownload(host, silent, asked);
        std::printf("destroy while a silent server holds the list: %.0f ms (reported; WinInet's limit is 5000 ms)\n", time);
    }
    ::CloseHandle(asked);
}

} // namespace

int main()
{
    ComApartment com;
    ClearProxyVariables();
    ViewHost host(320, 220);
    BenchCollection(host);
    BenchDestruction(host);
    return 0;
}

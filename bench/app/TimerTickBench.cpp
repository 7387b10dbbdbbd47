// The hidden window's timers when nothing changes: the cost of one playback
// tick (nothing plays, a sound selected in the list) and one waveform tick
// (no finished waveforms), in process with the real views.
#include "Application.h"
#include "BenchSupport.h"
#include "ComApartment.h"
#include "Editor.h"
#include "TextTable.h"

#include <cstdio>

int wmain()
{
    ComApartment com;
    CApplication app;
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    if (!app.GetMainForm().CreateEx() || !app.GetEditor()->Create(app.GetMainForm().m_hWnd)) {
        std::fprintf(stderr, "cannot create the views\n");
        return 1;
    }
    app.GetMainForm().m_hWndClient = app.GetEditor()->GetBaseView()->m_hWnd;
    app.GetMainForm().ShowWindow(SW_SHOWNOACTIVATE);
    auto item = std::make_shared<CListItem>();
    item->SetPath(L"C:\\Sounds\\kick.wav");
    item->duration = 1.5;
    std::shared_ptr<CListView> list = app.GetEditor()->GetListView();
    list->SetItems({item});
    list->SelectItems({item});
    // The first tick stores the shown sound; the ones measured find it unchanged.
    app.UpdatePlaybackView();

    const int ticks = 20000;
    double start = Seconds();
    for (int i = 0; i < ticks; ++i) app.UpdatePlaybackView();
    const double playback = (Seconds() - start) / ticks;
    start = Seconds();
    for (int i = 0; i < ticks; ++i) app.OnWaveformTimer();
    const double waveform = (Seconds() - start) / ticks;

    std::printf("idle tick of timer 1 (playback view, 50 ms): %.4f ms (goal < 0.2 ms)\n", playback * 1000);
    std::printf("idle tick of timer 2 (waveforms, 100 ms): %.4f ms (goal < 0.2 ms)\n", waveform * 1000);
    app.GetEditor()->Destroy();
    app.GetMainForm().DestroyWindow();
    return 0;
}

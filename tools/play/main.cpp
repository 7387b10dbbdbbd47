// play: plays sound files as one play list through the program's player.
// Usage: play [--interval MS] [--volume V] [--loops N] [--start SECONDS] FILE...
// Prints "start SERIAL PATH" when an item starts (the item-changed message),
// and "done" once nothing is current any more. With --loops N the first item
// restarts N times before looping is switched off again.
#include "Player.h"
#include "TextTable.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Options {
    int interval = 1000;
    double volume = 1.0;
    int loops = 0;
    double start = 0.0;
    std::vector<std::wstring> files;
};

bool ParseOptions(int argc, wchar_t** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == L"--interval" && hasValue)
            options.interval = _wtoi(argv[++i]);
        else if (arg == L"--volume" && hasValue)
            options.volume = _wtof(argv[++i]);
        else if (arg == L"--loops" && hasValue)
            options.loops = _wtoi(argv[++i]);
        else if (arg == L"--start" && hasValue)
            options.start = _wtof(argv[++i]);
        else if (arg.rfind(L"--", 0) == 0)
            return false;
        else
            options.files.push_back(arg);
    }
    return !options.files.empty();
}

void PrintStart(const CPlayer::PlayList& list, int serial)
{
    const wchar_t* path = serial >= 0 && serial < static_cast<int>(list.size()) ? list[serial]->path.GetString() : L"";
    std::wprintf(L"start %d %ls\n", serial, path);
    std::fflush(stdout);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fwprintf(stderr, L"usage: play [--interval MS] [--volume V] [--loops N] [--start SECONDS] FILE...\n");
        return 2;
    }
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    HWND window = CreateWindowExW(0, L"STATIC", L"play", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    CPlayer player;
    zel::CError error;
    if (!player.Initialize(window, error)) {
        std::fwprintf(stderr, L"%ls\n", error.GetText().GetString());
        return 1;
    }
    CPlayer::PlayList list;
    for (size_t i = 0; i < options.files.size(); ++i)
        list.push_back(std::make_shared<CPlayItem>(static_cast<int>(i), options.files[i].c_str(), 0.0));
    player.SetPlayList(list);
    player.SetAutoPlayInterval(options.interval);
    player.SetVolume(options.volume);
    player.SetLooping(options.loops > 0);
    player.SetNotifyTarget(window, CPlayer::WM_APP_PLAYITEMCHANGED);
    player.Play(list.front(), options.start);

    while (player.GetCurrentItem()) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == CPlayer::WM_APP_PLAYITEMCHANGED) PrintStart(list, static_cast<int>(msg.lParam));
            DispatchMessageW(&msg);
        }
        if (options.loops > 0 && player.GetLoopCount() >= options.loops) player.SetLooping(false);
        Sleep(5);
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, CPlayer::WM_APP_PLAYITEMCHANGED, CPlayer::WM_APP_PLAYITEMCHANGED, PM_REMOVE))
        PrintStart(list, static_cast<int>(msg.lParam));
    // The last frames are still in the output's 100 ms buffer.
    Sleep(200);
    std::wprintf(L"done\n");
    return 0;
}

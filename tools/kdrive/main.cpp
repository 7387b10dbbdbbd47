// kdrive: drives a running Korvid.exe from outside, for end-to-end tests and
// benchmarks. One action per run; the exit code is 0 when it succeeded.
//   kdrive wait-frame [ms]           the frame's handle, once it is shown
//   kdrive command ID                posts the menu or accelerator command
//   kdrive key VK WINDOW             posts a key press and release to a window
//   kdrive click WINDOW X Y          posts a left click at a client point
//   kdrive right-click WINDOW X Y    posts a right click at a client point
//   kdrive menu [ms]                 waits for a context menu; its items, one a
//                                    line: "ID<tab>text[<tab>grey][<tab>hilite]",
//                                    "-" a rule
//   kdrive choose ID [ms]            chooses the shown context menu's item ID
//                                    (0 closes the menu without a choice)
//   kdrive type WINDOW TEXT          posts the key presses that type TEXT
//                                    (characters typed without Shift only)
//   kdrive window search|list|tree|top|bar   the handle of one of the frame's views
//   kdrive text WINDOW               the window's text
//   kdrive box [ms]                  waits for a message box; its caption and text
//   kdrive answer ID [ms]            presses the box's button ID
//   kdrive ask rows|last-command|selected-node|tab|views|tree-rows|row-height|tabs|bar-items
//                                    asks the program (answered under KORVID_TEST=1)
//   kdrive screenshot FILE.bmp       the frame (and a shown context menu) as on the screen
//   kdrive wait-title TITLE [ms]     waits for a top-level window of that title
// WINDOW is a handle in decimal or one of search, list, tree, top, bar, frame, focus.
#include "TestQueryClient.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const wchar_t* const FRAME_CLASS = L"KorvidMainFrame";

void Print(const std::wstring& text)
{
    // UTF-8 on stdout, whatever the console's code page.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], bytes, nullptr, nullptr);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

int Fail(const std::wstring& text)
{
    Print(L"kdrive: " + text + L"\n");
    return 1;
}

template <class Found>
auto WaitFor(DWORD ms, Found found) -> decltype(found())
{
    for (DWORD waited = 0;; waited += 50) {
        if (auto result = found()) return result;
        if (waited >= ms) return decltype(found())();
        Sleep(50);
    }
}

HWND Frame()
{
    HWND frame = FindWindowW(FRAME_CLASS, nullptr);
    return frame && IsWindowVisible(frame) ? frame : nullptr;
}

std::wstring Text(HWND window)
{
    wchar_t text[4096] = {};
    // WM_GETTEXT reaches another process's controls too.
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

using TestQueryClient::Ask;

HWND ResolveWindow(HWND frame, const std::wstring& name)
{
    if (name == L"frame") return frame;
    if (name == L"search") return reinterpret_cast<HWND>(Ask(frame, QUERY_SEARCH_BOX));
    if (name == L"list") return reinterpret_cast<HWND>(Ask(frame, QUERY_LIST_WINDOW));
    if (name == L"tree") return reinterpret_cast<HWND>(Ask(frame, QUERY_TREE_WINDOW));
    if (name == L"top") return reinterpret_cast<HWND>(Ask(frame, QUERY_TOP_WINDOW));
    if (name == L"bar") return reinterpret_cast<HWND>(Ask(frame, QUERY_BOOKMARK_BAR_WINDOW));
    if (name == L"focus") {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        DWORD thread = GetWindowThreadProcessId(frame, nullptr);
        return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
    }
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(wcstoull(name.c_str(), nullptr, 10)));
}

BOOL CALLBACK FindBoxWindow(HWND window, LPARAM data)
{
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    if (wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(data) = window;
    return FALSE;
}

void PostKey(HWND target, UINT key)
{
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, key, scan | 1);
    PostMessageW(target, WM_KEYUP, key, scan | 1 | (1u << 30) | (1u << 31));
}

// A shown dialog box (class #32770) of any process: a second instance's box
// comes from a process of its own.
HWND FindBox()
{
    HWND found = nullptr;
    EnumWindows(FindBoxWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The texts of a box's static controls, each on its own line.
std::wstring BoxText(HWND box)
{
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(child, cls, 16);
        std::wstring line = Text(child);
        if (_wcsicmp(cls, L"Static") == 0 && !line.empty()) text += line + L"\n";
    }
    return text;
}

struct MenuSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<MenuSearch*>(data);
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (wcscmp(cls, L"#32768") != 0 || !IsWindowVisible(window) || process != search->process) return TRUE;
    search->found = window;
    return FALSE;
}

// The context menu the program shows now (class #32768).
HWND FindMenu(HWND frame)
{
    MenuSearch search = {0, nullptr};
    GetWindowThreadProcessId(frame, &search.process);
    EnumWindows(FindMenuWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// One item of the shown context menu as the program describes it; rules are left out.
struct MenuLine {
    std::wstring id;
    bool grey;
    bool hilite;
};

// Asks the program for its shown menu's items; the text stays in LastText().
bool AskMenu(HWND frame, std::vector<MenuLine>& items)
{
    if (!Ask(frame, QUERY_POPUP_MENU)) return false;
    const std::wstring& answer = TestQueryClient::LastText();
    items.clear();
    size_t start = 0;
    while (start < answer.size()) {
        size_t end = answer.find(L'\n', start);
        if (end == std::wstring::npos) end = answer.size();
        const std::wstring line = answer.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line == L"-") continue;
        items.push_back({line.substr(0, line.find(L'\t')), line.find(L"\tgrey") != std::wstring::npos,
                         line.find(L"\thilite") != std::wstring::npos});
    }
    return true;
}

// The highlighted item's index, -1 for none.
int Highlighted(const std::vector<MenuLine>& items)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].hilite) return static_cast<int>(i);
    return -1;
}

bool SaveScreenshot(HWND frame, const std::wstring& path)
{
    RECT rect = {};
    GetWindowRect(frame, &rect);
    if (HWND menu = FindMenu(frame)) {
        RECT menuRect = {};
        GetWindowRect(menu, &menuRect);
        UnionRect(&rect, &rect, &menuRect);
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    const DWORD size = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4d42;
    header.bfOffBits = sizeof(header) + sizeof(info.bmiHeader);
    header.bfSize = header.bfOffBits + size;
    bool saved = false;
    if (FILE* file = _wfopen(path.c_str(), L"wb")) {
        saved = std::fwrite(&header, sizeof(header), 1, file) == 1 &&
                std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, file) == 1 &&
                std::fwrite(bits, 1, size, file) == size;
        saved = std::fclose(file) == 0 && saved;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

DWORD Milliseconds(const std::vector<std::wstring>& args, size_t index, DWORD fallback)
{
    return args.size() > index ? static_cast<DWORD>(wcstoul(args[index].c_str(), nullptr, 10)) : fallback;
}

int Run(const std::vector<std::wstring>& args)
{
    if (args.empty()) return Fail(L"usage: kdrive ACTION [ARGUMENTS]");
    const std::wstring& action = args[0];

    if (action == L"wait-title") {
        if (args.size() < 2) return Fail(L"wait-title TITLE [ms]");
        HWND window = WaitFor(Milliseconds(args, 2, 30000), [&] { return FindWindowW(nullptr, args[1].c_str()); });
        if (!window) return Fail(L"no window titled " + args[1]);
        Print(std::to_wstring(reinterpret_cast<UINT_PTR>(window)) + L"\n");
        return 0;
    }

    HWND frame = WaitFor(action == L"wait-frame" ? Milliseconds(args, 1, 30000) : 5000, Frame);
    if (!frame) return Fail(L"no Korvid frame");

    if (action == L"wait-frame") {
        Print(std::to_wstring(reinterpret_cast<UINT_PTR>(frame)) + L"\n");
        return 0;
    }
    if (action == L"command" && args.size() == 2) {
        return PostMessageW(frame, WM_COMMAND, wcstoul(args[1].c_str(), nullptr, 10), 0) ? 0 : Fail(L"post failed");
    }
    if (action == L"key" && args.size() == 3) {
        HWND target = ResolveWindow(frame, args[2]);
        if (!target) return Fail(L"no window " + args[2]);
        PostKey(target, wcstoul(args[1].c_str(), nullptr, 0));
        return 0;
    }
    if (action == L"type" && args.size() == 3) {
        HWND target = ResolveWindow(frame, args[1]);
        if (!target) return Fail(L"no window " + args[1]);
        // The program's own message loop turns the presses into characters.
        std::vector<UINT> keys;
        for (wchar_t c : args[2]) {
            const SHORT scan = VkKeyScanW(c);
            if (scan == -1 || HIBYTE(scan) != 0) return Fail(L"cannot type " + std::wstring(1, c));
            keys.push_back(LOBYTE(scan));
        }
        for (UINT key : keys) PostKey(target, key);
        return 0;
    }
    if ((action == L"click" || action == L"right-click") && args.size() == 4) {
        HWND target = ResolveWindow(frame, args[1]);
        if (!target) return Fail(L"no window " + args[1]);
        const LPARAM point = MAKELPARAM(_wtoi(args[2].c_str()), _wtoi(args[3].c_str()));
        const bool right = action == L"right-click";
        PostMessageW(target, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, point);
        PostMessageW(target, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, point);
        return 0;
    }
    if (action == L"menu" || (action == L"choose" && args.size() >= 2)) {
        const size_t waitIndex = action == L"menu" ? 1 : 2;
        HWND menu = WaitFor(Milliseconds(args, waitIndex, 10000), [&] { return FindMenu(frame); });
        if (!menu) return Fail(L"no context menu");
        std::vector<MenuLine> items;
        if (!AskMenu(frame, items)) return Fail(L"no answer (is KORVID_TEST=1 set for the program?)");
        if (action == L"menu") {
            Print(TestQueryClient::LastText());
            return 0;
        }
        if (args[1] == L"0") {
            PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 1);
            return 0;
        }
        const auto wanted = std::find_if(items.begin(), items.end(), [&](const MenuLine& item) {
            return item.id == args[1];
        });
        if (wanted == items.end()) return Fail(L"no item " + args[1] + L" in the menu");
        if (wanted->grey) return Fail(L"item " + args[1] + L" is greyed");
        // The menu's own keys: Down moves the highlight to the next item (the
        // first when none is highlighted); a carriage return chooses it.
        for (size_t moves = 0; moves <= items.size(); ++moves) {
            const int highlighted = Highlighted(items);
            if (highlighted == wanted - items.begin()) {
                PostMessageW(menu, WM_CHAR, L'\r', 1);
                return 0;
            }
            PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 1);
            const bool moved = WaitFor(2000, [&] { return AskMenu(frame, items) && Highlighted(items) != highlighted; });
            if (!moved) return Fail(L"the menu's highlight does not move");
        }
        return Fail(L"item " + args[1] + L" cannot be highlighted");
    }
    if (action == L"window" && args.size() == 2) {
        HWND window = ResolveWindow(frame, args[1]);
        if (!window) return Fail(L"no window " + args[1]);
        Print(std::to_wstring(reinterpret_cast<UINT_PTR>(window)) + L"\n");
        return 0;
    }
    if (action == L"text" && args.size() == 2) {
        HWND window = ResolveWindow(frame, args[1]);
        if (!window) return Fail(L"no window " + args[1]);
        Print(L"[" + Text(window) + L"]\n");
        return 0;
    }
    if (action == L"box") {
        HWND box = WaitFor(Milliseconds(args, 1, 30000), FindBox);
        if (!box) return Fail(L"no box");
        // The box may be found before its texts are in place.
        std::wstring text = BoxText(box);
        for (int i = 0; i < 100 && text.empty(); ++i, Sleep(50)) text = BoxText(box);
        Print(L"caption: " + Text(box) + L"\n" + text);
        return 0;
    }
    if (action == L"answer" && args.size() >= 2) {
        HWND box = WaitFor(Milliseconds(args, 2, 30000), FindBox);
        if (!box) return Fail(L"no box");
        return PostMessageW(box, WM_COMMAND, wcstoul(args[1].c_str(), nullptr, 10), 0) ? 0 : Fail(L"post failed");
    }
    if (action == L"ask" && args.size() == 2) {
        const struct {
            const wchar_t* name;
            WPARAM question;
            bool text;
        } questions[] = {
            {L"rows", QUERY_LIST_ROWS, true},           {L"last-command", QUERY_LAST_COMMAND, false},
            {L"selected-node", QUERY_SELECTED_NODE, true}, {L"tab", QUERY_TAB, false},
            {L"views", QUERY_VIEWS, true},              {L"tree-rows", QUERY_TREE_ROWS, true},
            {L"row-height", QUERY_LIST_ROW_HEIGHT, false}, {L"tabs", QUERY_TABS, true},
            {L"bar-items", QUERY_BOOKMARK_BAR_ITEMS, true},
        };
        for (const auto& q : questions) {
            if (args[1] != q.name) continue;
            const LRESULT result = Ask(frame, q.question);
            if (q.text) {
                if (!result) return Fail(L"no answer (is KORVID_TEST=1 set for the program?)");
                Print(TestQueryClient::LastText());
            } else {
                Print(std::to_wstring(result) + L"\n");
            }
            return 0;
        }
        return Fail(L"unknown question " + args[1]);
    }
    if (action == L"screenshot" && args.size() == 2) {
        return SaveScreenshot(frame, args[1]) ? 0 : Fail(L"cannot save " + args[1]);
    }
    return Fail(L"unknown action or arguments: " + action);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::wstring> args(argv + 1, argv + argc);
    return Run(args);
}

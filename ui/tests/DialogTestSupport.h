// Driving modal dialogs from a test: a thread timer runs the test's steps
// inside the dialog's own message loop, finding the dialogs by caption.
#pragma once

#include "CString.h"
#include "ViewHost.h"
#include "WindowUtil.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>

namespace DialogTest {

// One running WhileOpen: its step and whether it is done. Steps may nest
// (a step that opens a further dialog), so each timer finds its own.
struct Stepper {
    std::function<bool()> step;
    bool finished = false;
    bool running = false;

    static std::map<UINT_PTR, Stepper*>& Running()
    {
        static std::map<UINT_PTR, Stepper*> running;
        return running;
    }

    static void CALLBACK OnTick(HWND, UINT, UINT_PTR id, DWORD)
    {
        const auto found = Running().find(id);
        if (found == Running().end()) return;
        Stepper& s = *found->second;
        // A step may open a nested modal loop that ticks again meanwhile.
        if (s.finished || s.running) return;
        s.running = true;
        s.finished = s.step();
        s.running = false;
        if (s.finished) ::KillTimer(nullptr, id);
    }
};

struct DialogSearch {
    CString caption;
    HWND owner;
    HWND found;
};

inline BOOL CALLBACK MatchDialog(HWND window, LPARAM data)
{
    auto* s = reinterpret_cast<DialogSearch*>(data);
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    if (CString(className) != L"#32770" || !::IsWindowVisible(window)) return TRUE;
    if (zel::GetWindowText(window) != s->caption) return TRUE;
    if (s->owner && ::GetWindow(window, GW_OWNER) != s->owner) return TRUE;
    s->found = window;
    return FALSE;
}

// The visible top-level dialog of this thread with that caption (and that
// owner, when given); null when there is none.
inline HWND Find(const CString& caption, HWND owner = nullptr)
{
    DialogSearch search = {caption, owner, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Runs open (which shows a modal dialog and returns when it ends) and, every
// 30 ms meanwhile, step until it returns true; fails the test when the step
// never finished within about ten seconds.
inline void WhileOpen(const std::function<void()>& open, const std::function<bool()>& step)
{
    int ticks = 0;
    Stepper s;
    s.step = [&] {
        if (++ticks > 330) {
            ADD_FAILURE() << "the dialog never got to the expected state";
            return true;
        }
        return step();
    };
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, &Stepper::OnTick);
    Stepper::Running()[timer] = &s;
    open();
    if (!s.finished) ::KillTimer(nullptr, timer);
    Stepper::Running().erase(timer);
}

// A template rectangle (dialog units) in the dialog's pixels.
inline RECT DialogRect(HWND dialog, int x, int y, int width, int height)
{
    RECT rect = {x, y, x + width, y + height};
    ::MapDialogRect(dialog, &rect);
    return rect;
}

// The control's rectangle in the dialog's client coordinates.
inline RECT ControlRect(HWND dialog, int id)
{
    RECT rect = {};
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

// What the display shows of the dialog, into build/screenshots/<name>.png.
inline void Screenshot(HWND dialog, const wchar_t* name)
{
    const CString folder = CString(L"" KORVID_SCREENSHOT_DIR);
    ::CreateDirectoryW(folder, nullptr);
    EXPECT_TRUE(ViewHost::Screen(dialog).SavePng(folder + L"\\" + name + L".png")) << name;
}

} // namespace DialogTest

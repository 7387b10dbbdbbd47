// A C++ exception must never unwind through the system's frames. Every window
// and dialog procedure of ours runs its handlers inside this boundary, which
// keeps the exception for the thread; the message loop (or DoModal) that
// dispatched the message rethrows it on its own frame.
#pragma once

#include <windows.h>

#include <exception>

namespace ATL {

// Keeps the exception unless one is already waiting (the first one counts).
void KeepWindowException(std::exception_ptr exception);
// The waiting exception, now no longer waiting; empty when there is none.
std::exception_ptr TakeWindowException();
// Rethrows the waiting exception, if any.
void RethrowWindowException();

// The window object that the next window or dialog created on this thread
// belongs to: its procedure takes the object with the window's first message
// (which for a frame is WM_GETMINMAXINFO, before WM_NCCREATE).
void SetCreatingWindow(void* object);
void* TakeCreatingWindow();

// The object behind a window of ours lives in a window property of its own,
// never in GWLP_USERDATA: a window that we subclass but do not own keeps its
// user data. A null object removes the property.
void SetWindowObject(HWND window, void* object);
void* GetWindowObject(HWND window);

// The object behind a window of ours, or, with the window's first message,
// the object being created on this thread.
template <class T>
T* FindWindowObject(HWND window)
{
    auto* object = static_cast<T*>(GetWindowObject(window));
    if (object) return object;
    object = static_cast<T*>(TakeCreatingWindow());
    if (!object) return nullptr;
    object->m_hWnd = window;
    SetWindowObject(window, object);
    return object;
}

// Runs a handler; an escaping exception is kept and the result is 0.
template <class Handler>
LRESULT CallInsideBoundary(Handler&& handler) noexcept
{
    try {
        return handler();
    } catch (...) {
        KeepWindowException(std::current_exception());
        return 0;
    }
}

} // namespace ATL

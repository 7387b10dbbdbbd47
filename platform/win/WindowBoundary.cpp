/*
 * Holds the per-thread state behind the window exception boundary and the lookup of window
 * objects. Each thread has its own waiting exception and its own object for the window being
 * created, while an existing window's object lives in a property named by a global atom.
 */
#include "WindowBoundary.h"

namespace ATL {

namespace {
thread_local std::exception_ptr waitingException;
thread_local void* creatingWindow = nullptr;

// The property's name as an atom, looked up once rather than on every message.
LPCWSTR ObjectProperty()
{
    static const ATOM atom = ::GlobalAddAtomW(L"zel.WindowObject");
    return MAKEINTATOM(atom);
}
} // namespace

void SetWindowObject(HWND window, void* object)
{
    if (object)
        ::SetPropW(window, ObjectProperty(), object);
    else
        ::RemovePropW(window, ObjectProperty());
}

void* GetWindowObject(HWND window)
{
    return ::GetPropW(window, ObjectProperty());
}

void KeepWindowException(std::exception_ptr exception)
{
    if (!waitingException) waitingException = exception;
}

std::exception_ptr TakeWindowException()
{
    std::exception_ptr exception = waitingException;
    waitingException = nullptr;
    return exception;
}

void RethrowWindowException()
{
    if (std::exception_ptr exception = TakeWindowException()) std::rethrow_exception(exception);
}

void SetCreatingWindow(void* object)
{
    creatingWindow = object;
}

void* TakeCreatingWindow()
{
    void* object = creatingWindow;
    // Cleared once taken, so no later window on this thread binds to the same object.
    creatingWindow = nullptr;
    return object;
}

} // namespace ATL

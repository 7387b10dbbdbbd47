#include "WindowBoundary.h"

namespace ATL {

namespace {
thread_local std::exception_ptr waitingException;
thread_local void* creatingWindow = nullptr;
} // namespace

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
    creatingWindow = nullptr;
    return object;
}

} // namespace ATL

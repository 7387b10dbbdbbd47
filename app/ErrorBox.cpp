/*
 * Turns a stored exception into text by rethrowing it into a fixed catch ladder, and sends error
 * text to a replaceable handler or, when none is set, to a system message box. ShowException joins
 * the two and shows nothing for a silent abort.
 */
#include "ErrorBox.h"

#include "Error.h"

CString ExceptionText(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const zel::CError& e) {
        return e.GetText();
    } catch (const zel::CAbort&) {
        return CString();
    } catch (const zel::CException& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return CString(e.what());
    } catch (...) {
    }
    return L"An unexpected exception occurred.";
}

namespace {
ErrorBoxHandler errorBoxHandler;
}

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler)
{
    errorBoxHandler.swap(handler);
    return handler;
}

void ShowErrorBox(HWND owner, const CString& text)
{
    // An owner that is not a live window is dropped, so the box is shown without an owner.
    if (!::IsWindow(owner)) owner = nullptr;
    if (errorBoxHandler)
        errorBoxHandler(owner, text);
    else
        ::MessageBoxW(owner, text, nullptr, MB_OK | MB_ICONERROR);
}

void ShowException(HWND owner, const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const zel::CAbort&) {
    } catch (...) {
        ShowErrorBox(owner, ExceptionText(std::current_exception()));
    }
}

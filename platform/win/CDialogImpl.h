// CDialogImpl<T>: a dialog on the template T::IDD of the executable's
// resources, modal (DoModal) or modeless (Create), whose messages go to T's
// message map. An exception escaping a handler of a modal dialog ends the
// dialog and is rethrown by DoModal to its caller.
#pragma once

#include "CWindowImpl.h"

namespace ATL {

template <class TBase = CWindow>
class CDialogImplBaseT : public CWindowImplRoot<TBase> {
public:
    // Virtual so that a derived dialog can hand the dialog manager another procedure; both
    // DoModalImpl and CreateImpl ask for it here.
    virtual DLGPROC GetDialogProc() { return DialogProc; }
    virtual void OnFinalMessage(HWND) {}

    BOOL EndDialog(int result) { return ::EndDialog(this->m_hWnd, result); }

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = FindWindowObject<CDialogImplBaseT>(window);
        // FALSE leaves messages of a window with no attached object to the dialog manager's
        // default handling.
        if (!self) return FALSE;
        return self->Dispatch(window, message, wParam, lParam);
    }

protected:
    INT_PTR DoModalImpl(int templateId, HWND parent, LPARAM initParam)
    {
        if (this->m_hWnd) return -1;
        // Marks the dialog as modal so that Dispatch can end it with -1 when a handler throws.
        m_modal = true;
        SetCreatingWindow(static_cast<CDialogImplBaseT*>(this));
        INT_PTR result = ::DialogBoxParamW(GetModuleInstance(), MAKEINTRESOURCEW(templateId), parent,
                                           GetDialogProc(), initParam);
        TakeCreatingWindow();
        m_modal = false;
        // DialogBoxParamW returns only after the dialog is gone, so the handle is cleared here;
        // the kept exception is rethrown last, when the object is already reusable.
        this->m_hWnd = nullptr;
        RethrowWindowException();
        return result;
    }

    HWND CreateImpl(int templateId, HWND parent, LPARAM initParam)
    {
        if (this->m_hWnd) return nullptr;
        SetCreatingWindow(static_cast<CDialogImplBaseT*>(this));
        HWND window = ::CreateDialogParamW(GetModuleInstance(), MAKEINTRESOURCEW(templateId), parent,
                                           GetDialogProc(), initParam);
        TakeCreatingWindow();
        return window;
    }

private:
    INT_PTR Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The depth counts nested calls, such as a handler that sends another message to the same
        // dialog, so that Finish waits for the outermost one.
        ++this->m_nestingDepth;
        LRESULT result = 0;
        BOOL handled = FALSE;
        try {
            handled = this->ProcessWindowMessage(window, message, wParam, lParam, result, 0);
        } catch (...) {
            KeepWindowException(std::current_exception());
            if (m_modal) ::EndDialog(window, -1);
        }
        --this->m_nestingDepth;

        // FALSE stays the answer for unhandled messages, including those whose handler threw, so
        // the dialog manager processes them itself.
        INT_PTR answer = FALSE;
        if (handled) {
            switch (message) {
            // These return their result directly; the rest through DWLP_MSGRESULT.
            case WM_COMPAREITEM:
            case WM_VKEYTOITEM:
            case WM_CHARTOITEM:
            case WM_INITDIALOG:
            case WM_QUERYDRAGICON:
            case WM_CTLCOLORMSGBOX:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSCROLLBAR:
            case WM_CTLCOLORSTATIC:
                answer = static_cast<INT_PTR>(result);
                break;
            default:
                ::SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
                answer = TRUE;
                break;
            }
        }
        if (message == WM_NCDESTROY) this->m_destroyed = true;
        // Example: if WM_NCDESTROY comes while a handler is running (depth 1 rising to 2), the
        // inner call drops back to 1 and only sets the flag; the outer call drops to 0 and
        // finishes.
        if (this->m_destroyed && this->m_nestingDepth == 0) Finish(window);
        return answer;
    }

    void Finish(HWND window)
    {
        this->m_destroyed = false;
        // Detaching first means that no later message of this window reaches the object, whatever
        // OnFinalMessage does with it.
        SetWindowObject(window, nullptr);
        this->m_hWnd = nullptr;
        CallInsideBoundary([&] {
            OnFinalMessage(window);
            return LRESULT(0);
        });
    }

    bool m_modal = false;
};

template <class T, class TBase = CWindow>
class CDialogImpl : public CDialogImplBaseT<TBase> {
public:
    // The owner defaults to the active window, as the system's dialogs do.
    INT_PTR DoModal(HWND parent = ::GetActiveWindow(), LPARAM initParam = 0)
    {
        // T::IDD must name a dialog template in this module's resources, so each class is tied to
        // one template number.
        return this->DoModalImpl(T::IDD, parent, initParam);
    }
    HWND Create(HWND parent, LPARAM initParam = 0) { return this->CreateImpl(T::IDD, parent, initParam); }
};

} // namespace ATL

using ATL::CDialogImpl;

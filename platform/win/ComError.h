// _com_error: the COM error exception, carrying the failed HRESULT and the
// description the failing object left in its error information.
#pragma once

#include "CString.h"

#include <objbase.h>

class _com_error {
public:
    // Reads the description from info when given; info is not kept.
    explicit _com_error(HRESULT hr, IErrorInfo* info = nullptr);
    _com_error(HRESULT hr, const CString& description) : hr_(hr), description_(description) {}

    HRESULT Error() const { return hr_; }
    // The object's description, empty when it left none.
    const CString& Description() const { return description_; }

private:
    HRESULT hr_;
    CString description_;
};

// Throws _com_error when hr failed. Without an object no error information is
// taken, since the thread's may be left over from an earlier call.
void ThrowIfFailed(HRESULT hr);
// As above, with the description the object left when it supports error
// information for the interface iid.
void ThrowIfFailed(HRESULT hr, IUnknown* object, REFIID iid);
// The same for a call through the interface T of object.
template <class T>
void ThrowIfFailed(HRESULT hr, T* object)
{
    ThrowIfFailed(hr, object, __uuidof(T));
}

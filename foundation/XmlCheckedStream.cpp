/*
 * Implements the write-checking stream: each IStream call goes to the target, and Write also keeps
 * the first failed or short write in writeResult_, for the caller to read after the writer
 * finishes.
 */
#include "XmlCheckedStream.h"

namespace zel {

CComPtr<IStream> CreateXmlCheckedStream(IStream* target, CComPtr<CXmlCheckedStream>& checked)
{
    // The object starts with one reference, which checked takes over. The returned pointer adds a
    // second, so the stream lives until both are released.
    checked.Attach(new CXmlCheckedStream(target));
    return CComPtr<IStream>(checked.p);
}

HRESULT WINAPI CXmlCheckedStream::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISequentialStream) || IsEqualIID(iid, IID_IStream)) {
        *out = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG WINAPI CXmlCheckedStream::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

ULONG WINAPI CXmlCheckedStream::Release()
{
    LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT WINAPI CXmlCheckedStream::Write(const void* data, ULONG size, ULONG* written)
{
    ULONG done = 0;
    HRESULT hr = target_->Write(data, size, &done);
    if (written) *written = done;
    if (SUCCEEDED(writeResult_)) {
        if (FAILED(hr)) writeResult_ = hr;
        else if (done != size) writeResult_ = STG_E_MEDIUMFULL;
    }
    return hr;
}

} // namespace zel

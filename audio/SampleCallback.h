// The sample grabber's callback as the DirectShow decoders implement it: the
// object's owner controls its lifetime (no reference counting), and samples
// arrive through SampleCB only.
#pragma once

#include "SampleGrabber.h"

class CSampleCallback : public ISampleGrabberCB {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        if (iid == IID_ISampleGrabberCB || iid == IID_IUnknown) {
            *object = static_cast<ISampleGrabberCB*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 2; }
    HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE*, LONG) override { return E_NOTIMPL; }

protected:
    ~CSampleCallback() = default;
};

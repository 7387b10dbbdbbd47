// COM on the calling thread for the lifetime of the object. Only a successful
// initialisation (S_OK, or S_FALSE when the thread already had COM) is
// balanced: after a refusal (RPC_E_CHANGED_MODE on a thread set up for the
// other model, say) an uninitialisation would end COM for whoever set it up.
#pragma once

#include <objbase.h>

class CComInitializer {
public:
    explicit CComInitializer(DWORD model = COINIT_APARTMENTTHREADED) : result_(::CoInitializeEx(nullptr, model)) {}
    ~CComInitializer()
    {
        if (SUCCEEDED(result_)) ::CoUninitialize();
    }
    CComInitializer(const CComInitializer&) = delete;
    CComInitializer& operator=(const CComInitializer&) = delete;

    HRESULT Result() const { return result_; }
    bool Succeeded() const { return SUCCEEDED(result_); }

private:
    HRESULT result_;
};

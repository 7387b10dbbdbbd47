// An output stream that passes every call on and remembers the first failed
// or short write, so that a save can tell it did not reach the disk.
#pragma once

#include "ComPtr.h"

#include <objidl.h>

namespace zel {

class CXmlCheckedStream;

// Wraps target; WriteResult gives S_OK while every write went through.
CComPtr<IStream> CreateXmlCheckedStream(IStream* target, CComPtr<CXmlCheckedStream>& checked);

class CXmlCheckedStream : public IStream {
public:
    // Wine's MX writer ignores the result of writing to its output stream.
    HRESULT WriteResult() const { return writeResult_; }

    HRESULT WINAPI QueryInterface(REFIID iid, void** out) override;
    ULONG WINAPI AddRef() override;
    ULONG WINAPI Release() override;
    HRESULT WINAPI Read(void* data, ULONG size, ULONG* read) override { return target_->Read(data, size, read); }
    HRESULT WINAPI Write(const void* data, ULONG size, ULONG* written) override;
    HRESULT WINAPI Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        return target_->Seek(move, origin, position);
    }
    HRESULT WINAPI SetSize(ULARGE_INTEGER size) override { return target_->SetSize(size); }
    HRESULT WINAPI CopyTo(IStream* to, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override
    {
        return target_->CopyTo(to, size, read, written);
    }
    HRESULT WINAPI Commit(DWORD flags) override { return target_->Commit(flags); }
    HRESULT WINAPI Revert() override { return target_->Revert(); }
    HRESULT WINAPI LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override
    {
        return target_->LockRegion(offset, size, type);
    }
    HRESULT WINAPI UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override
    {
        return target_->UnlockRegion(offset, size, type);
    }
    HRESULT WINAPI Stat(STATSTG* stat, DWORD flags) override { return target_->Stat(stat, flags); }
    HRESULT WINAPI Clone(IStream** copy) override { return target_->Clone(copy); }

private:
    friend CComPtr<IStream> CreateXmlCheckedStream(IStream*, CComPtr<CXmlCheckedStream>&);
    explicit CXmlCheckedStream(IStream* target) : target_(target) {}
    virtual ~CXmlCheckedStream() = default;

    LONG refs_ = 1;
    CComPtr<IStream> target_;
    HRESULT writeResult_ = S_OK;
};

} // namespace zel

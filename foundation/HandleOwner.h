// Owns one handle and closes it once. CHandleOwner holds a kernel handle
// (file, event, thread), for which both the null handle and
// INVALID_HANDLE_VALUE count as none; other kinds of handle (WinInet's, say)
// name their own closer through a traits class.
#pragma once

#include <windows.h>

template <class Traits>
class CHandleOwnerT {
public:
    using Handle = typename Traits::Handle;

    CHandleOwnerT() = default;
    explicit CHandleOwnerT(Handle handle) : handle_(handle) {}
    CHandleOwnerT(CHandleOwnerT&& other) noexcept : handle_(other.Release()) {}
    CHandleOwnerT& operator=(CHandleOwnerT&& other) noexcept
    {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    CHandleOwnerT(const CHandleOwnerT&) = delete;
    CHandleOwnerT& operator=(const CHandleOwnerT&) = delete;
    ~CHandleOwnerT() { Reset(); }

    bool IsValid() const { return Traits::IsValid(handle_); }
    Handle Get() const { return handle_; }
    Handle Release()
    {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    void Reset(Handle handle = nullptr)
    {
        if (IsValid()) Traits::Close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

struct CKernelHandleTraits {
    using Handle = HANDLE;
    static bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { ::CloseHandle(handle); }
};

using CHandleOwner = CHandleOwnerT<CKernelHandleTraits>;

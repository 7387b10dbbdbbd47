// Owns one Win32 handle (file, event, thread) and closes it once. Both the
// null handle and INVALID_HANDLE_VALUE count as none.
#pragma once

#include <windows.h>

class CHandleOwner {
public:
    CHandleOwner() = default;
    explicit CHandleOwner(HANDLE handle) : handle_(handle) {}
    CHandleOwner(CHandleOwner&& other) noexcept : handle_(other.Release()) {}
    CHandleOwner& operator=(CHandleOwner&& other) noexcept
    {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    CHandleOwner(const CHandleOwner&) = delete;
    CHandleOwner& operator=(const CHandleOwner&) = delete;
    ~CHandleOwner() { Reset(); }

    bool IsValid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    HANDLE Release()
    {
        HANDLE h = handle_;
        handle_ = nullptr;
        return h;
    }
    void Reset(HANDLE handle = nullptr)
    {
        if (IsValid()) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

// CComPtr: the window library's reference-counting COM pointer, and CComQIPtr,
// which fills itself by QueryInterface. The interface pointer is the public
// member p, as in the library this stands in for.
#pragma once

#include <objbase.h>

#include <memory>
#include <utility>

template <class T>
class CComPtr {
public:
    CComPtr() noexcept = default;
    CComPtr(T* other) noexcept : p(other) { if (p) p->AddRef(); }
    CComPtr(const CComPtr& other) noexcept : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(other.Detach()) {}
    ~CComPtr() { Release(); }

    CComPtr& operator=(T* other) noexcept
    {
        if (other) other->AddRef();
        Release();
        p = other;
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) noexcept { return *this = other.p; }
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        if (this != std::addressof(other)) Attach(other.Detach());
        return *this;
    }

    T* operator->() const noexcept { return p; }
    T& operator*() const noexcept { return *p; }
    operator T*() const noexcept { return p; }
    explicit operator bool() const noexcept { return p != nullptr; }
    bool operator!() const noexcept { return p == nullptr; }

    // For out parameters: whatever was held is released first, so the
    // callee always writes into an empty pointer.
    T** operator&() noexcept
    {
        Release();
        return &p;
    }

    void Release() noexcept
    {
        T* old = p;
        p = nullptr;
        if (old) old->Release();
    }
    // Takes over a reference without adding one.
    void Attach(T* other) noexcept
    {
        Release();
        p = other;
    }
    // Gives up the reference without releasing it.
    T* Detach() noexcept { return std::exchange(p, nullptr); }

    HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) noexcept
    {
        Release();
        return ::CoCreateInstance(clsid, outer, context, __uuidof(T), reinterpret_cast<void**>(&p));
    }

    template <class Q>
    HRESULT QueryInterface(Q** out) const noexcept
    {
        if (!p) return E_POINTER;
        return p->QueryInterface(__uuidof(Q), reinterpret_cast<void**>(out));
    }

    bool IsEqualObject(IUnknown* other) const noexcept;

    T* p = nullptr;
};

// Identity of two COM objects: their IUnknown pointers are equal.
template <class T>
bool CComPtr<T>::IsEqualObject(IUnknown* other) const noexcept
{
    if (!p && !other) return true;
    if (!p || !other) return false;
    CComPtr<IUnknown> a, b;
    p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
    other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
    return a.p && a.p == b.p;
}

template <class T>
class CComQIPtr : public CComPtr<T> {
public:
    CComQIPtr() noexcept = default;
    CComQIPtr(T* other) noexcept : CComPtr<T>(other) {}
    // Empty when the object does not offer T.
    CComQIPtr(IUnknown* other) noexcept
    {
        if (other) other->QueryInterface(__uuidof(T), reinterpret_cast<void**>(&this->p));
    }
    CComQIPtr& operator=(IUnknown* other) noexcept
    {
        CComQIPtr fresh(other);
        this->Attach(fresh.Detach());
        return *this;
    }
};

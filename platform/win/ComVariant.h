// CComVariant: a VARIANT that clears itself, with the conversions this
// program needs. A failed allocation or conversion raises _com_error.
#pragma once

#include "ComError.h"

#include <oleauto.h>

class CComVariant : public tagVARIANT {
public:
    CComVariant() noexcept { VariantInit(this); }
    CComVariant(const CComVariant& other) : CComVariant() { CopyFrom(other); }
    CComVariant(const VARIANT& other) : CComVariant() { CopyFrom(other); }
    CComVariant(CComVariant&& other) noexcept : tagVARIANT(other) { VariantInit(&other); }
    CComVariant(const wchar_t* text);
    CComVariant(const CString& text) : CComVariant(text.GetString()) {}
    // VT_BOOL.
    CComVariant(bool value) noexcept : CComVariant()
    {
        vt = VT_BOOL;
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    // VT_INT, or VT_I4 when asked for.
    CComVariant(int value, VARTYPE type = VT_INT) noexcept : CComVariant()
    {
        vt = type == VT_I4 ? VT_I4 : VT_INT;
        intVal = value;
    }
    // Takes another reference to the object (VT_UNKNOWN).
    CComVariant(IUnknown* object) noexcept : CComVariant()
    {
        vt = VT_UNKNOWN;
        punkVal = object;
        if (object) object->AddRef();
    }
    ~CComVariant() { VariantClear(this); }

    CComVariant& operator=(const CComVariant& other)
    {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    CComVariant& operator=(CComVariant&& other) noexcept
    {
        if (this != &other) {
            VariantClear(this);
            static_cast<tagVARIANT&>(*this) = other;
            VariantInit(&other);
        }
        return *this;
    }

    HRESULT Clear() noexcept { return VariantClear(this); }
    // Converts in place; on failure the value is unchanged.
    HRESULT ChangeType(VARTYPE type) noexcept { return VariantChangeType(this, this, 0, type); }
    // Takes over the content of value, leaving it empty.
    void Attach(VARIANT* value) noexcept
    {
        VariantClear(this);
        static_cast<tagVARIANT&>(*this) = *value;
        VariantInit(value);
    }
    // Moves the content to target (whose old content is cleared) and leaves this empty.
    void Detach(VARIANT* target) noexcept
    {
        VariantClear(target);
        *target = *this;
        VariantInit(this);
    }

private:
    // mingw declares VariantCopy's source non-const; it is only read.
    void CopyFrom(const VARIANT& other) { ThrowIfFailed(VariantCopy(this, const_cast<VARIANT*>(&other))); }
};

inline CComVariant::CComVariant(const wchar_t* text) : CComVariant()
{
    vt = VT_BSTR;
    bstrVal = SysAllocString(text ? text : L"");
    if (!bstrVal) {
        vt = VT_EMPTY;
        throw _com_error(E_OUTOFMEMORY);
    }
}

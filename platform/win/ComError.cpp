/*
 * Builds the COM error exception and the ThrowIfFailed helpers that raise it. The three-argument
 * form reads the thread's error information only when the object confirms, through
 * ISupportErrorInfo, that it reports errors for iid.
 */
#include "ComError.h"

#include "ComPtr.h"

_com_error::_com_error(HRESULT hr, IErrorInfo* info) : hr_(hr)
{
    BSTR text = nullptr;
    if (info && SUCCEEDED(info->GetDescription(&text)) && text) {
        // SysStringLen gives the full length, so text after an embedded null is kept too.
        description_ = CString(text, static_cast<int>(SysStringLen(text)));
        // Descriptions commonly end with a line break that would show as a blank line.
        description_.TrimRight(L"\r\n");
    }
    SysFreeString(text);
}

void ThrowIfFailed(HRESULT hr)
{
    if (FAILED(hr)) throw _com_error(hr);
}

void ThrowIfFailed(HRESULT hr, IUnknown* object, REFIID iid)
{
    if (SUCCEEDED(hr)) return;
    CComPtr<IErrorInfo> info;
    CComPtr<ISupportErrorInfo> support;
    if (object && SUCCEEDED(object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support))) &&
        support->InterfaceSupportsErrorInfo(iid) == S_OK)
        GetErrorInfo(0, &info);
    throw _com_error(hr, info);
}

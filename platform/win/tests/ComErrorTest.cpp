/*
 * Tests the COM error exception. Success codes, S_FALSE among them, raise nothing. A failure
 * carries the description the object left, with its trailing line break trimmed. Error information
 * is ignored when no object is given or when the object does not report errors for the interface.
 */
#include "ComError.h"
#include "ComPtr.h"

#include <gtest/gtest.h>

namespace {

// An object that reports error information for IID_IPersist only.
struct Reporter : ISupportErrorInfo {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISupportErrorInfo)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed because the object lives on the stack and is never deleted.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override
    {
        return IsEqualIID(iid, IID_IPersist) ? S_OK : S_FALSE;
    }
};

void LeaveErrorInfo(const wchar_t* text)
{
    CComPtr<ICreateErrorInfo> create;
    ASSERT_EQ(S_OK, CreateErrorInfo(&create));
    create->SetDescription(const_cast<wchar_t*>(text));
    // SetErrorInfo takes an IErrorInfo, which the object from CreateErrorInfo also offers.
    CComQIPtr<IErrorInfo> info(static_cast<IUnknown*>(create.p));
    ASSERT_EQ(S_OK, SetErrorInfo(0, info));
}

template <class F>
_com_error ThrownBy(F call)
{
    try {
        call();
    } catch (const _com_error& e) {
        return e;
    }
    ADD_FAILURE() << "no exception";
    // Reached only after a failure has been recorded; the S_OK result lets the caller's remaining
    // checks run.
    return _com_error(S_OK);
}

} // namespace

TEST(ComErrorTest, SuccessCodesDoNotThrow)
{
    EXPECT_NO_THROW(ThrowIfFailed(S_OK));
    EXPECT_NO_THROW(ThrowIfFailed(S_FALSE));
    Reporter reporter;
    EXPECT_NO_THROW(ThrowIfFailed(S_FALSE, &reporter, IID_IPersist));
}

TEST(ComErrorTest, CarriesTheObjectsDescription)
{
    Reporter reporter;
    LeaveErrorInfo(L"Das Dokument ist leer.\r\n");
    _com_error e = ThrownBy([&] { ThrowIfFailed(E_FAIL, &reporter, IID_IPersist); });
    EXPECT_EQ(E_FAIL, e.Error());
    EXPECT_EQ(CString(L"Das Dokument ist leer."), e.Description());
}

TEST(ComErrorTest, IgnoresErrorInfoTheObjectDoesNotVouchFor)
{
    Reporter reporter;
    LeaveErrorInfo(L"stale");
    _com_error unsupported = ThrownBy([&] { ThrowIfFailed(E_INVALIDARG, &reporter, IID_IStream); });
    EXPECT_EQ(E_INVALIDARG, unsupported.Error());
    EXPECT_TRUE(unsupported.Description().IsEmpty());
    LeaveErrorInfo(L"stale");
    _com_error noObject = ThrownBy([] { ThrowIfFailed(E_OUTOFMEMORY); });
    EXPECT_EQ(E_OUTOFMEMORY, noObject.Error());
    EXPECT_TRUE(noObject.Description().IsEmpty());
    // Clears the thread's error information so it does not carry into later tests.
    SetErrorInfo(0, nullptr);
}

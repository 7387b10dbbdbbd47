/*
 * Checks CComPtr's reference counting with an object that counts AddRef and Release and starts
 * with the test's own reference of 1. Copies add a reference and moves pass one on. Assigning a
 * pointer to itself leaves the count unchanged, and taking the address for an out parameter
 * releases first.
 */
#include "ComPtr.h"

#include <gtest/gtest.h>

namespace {

// Counts references so the tests can see every AddRef and Release.
struct Counted : IUnknown {
    ULONG refs = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!IsEqualIID(iid, IID_IUnknown)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Never deletes, so the stack objects outlive a count of zero.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
};

} // namespace

TEST(ComPtrTest, CopiesAndMovesKeepTheCountBalanced)
{
    Counted object;
    {
        CComPtr<IUnknown> a(&object);
        EXPECT_EQ(2u, object.refs);
        CComPtr<IUnknown> b(a);
        EXPECT_EQ(3u, object.refs);
        CComPtr<IUnknown> c(std::move(b));
        EXPECT_EQ(3u, object.refs);
        EXPECT_FALSE(b);
        c = a;
        EXPECT_EQ(3u, object.refs);
        c = nullptr;
        EXPECT_EQ(2u, object.refs);
        // Self-assignment: operator= adds the new reference before releasing the old, so the count
        // goes 2 to 3 to 2 and never drops to 1 in between.
        a = a.p;
        EXPECT_EQ(2u, object.refs);
    }
    EXPECT_EQ(1u, object.refs);
}

TEST(ComPtrTest, AttachDetachAndOutParameters)
{
    Counted first, second;
    CComPtr<IUnknown> p;
    // Attach adds no reference of its own, so one is added by hand first.
    first.AddRef();
    p.Attach(&first);
    EXPECT_EQ(2u, first.refs);
    IUnknown* raw = p.Detach();
    EXPECT_EQ(&first, raw);
    EXPECT_EQ(2u, first.refs);
    raw->Release();

    p = &first;
    // Taking the address for an out parameter lets go of the old object.
    IUnknown** out = &p;
    EXPECT_EQ(nullptr, *out);
    EXPECT_EQ(1u, first.refs);
    // QueryInterface adds a reference, taking second to 2; p.Release brings it back to 1.
    second.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
    EXPECT_EQ(&second, p.p);
    p.Release();
    EXPECT_EQ(1u, second.refs);
}

TEST(ComPtrTest, QueryInterfaceAndIdentity)
{
    Counted object, other;
    CComPtr<IUnknown> p(&object);
    CComPtr<IUnknown> same;
    EXPECT_EQ(S_OK, p.QueryInterface(&same));
    EXPECT_TRUE(p.IsEqualObject(same));
    EXPECT_FALSE(p.IsEqualObject(&other));
    // Counted offers only IUnknown, so the query fails and the pointer stays empty.
    CComQIPtr<IClassFactory> none(static_cast<IUnknown*>(&object));
    EXPECT_FALSE(none);
    CComPtr<IUnknown> empty;
    IUnknown* unused = nullptr;
    EXPECT_EQ(E_POINTER, empty.QueryInterface(&unused));
}

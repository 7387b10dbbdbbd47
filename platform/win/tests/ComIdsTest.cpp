/*
 * Checks that the class and interface identifiers declared for MSXML 6 and the DirectShow filters
 * name classes that exist. Each class is created and asked for the interfaces the program uses.
 * The __uuidof bindings are compared with the system uuid library's constants. A parsed document
 * checks that calls through the declared interfaces reach the right methods.
 */
#include "ComIds.h"
#include "ComPtr.h"
#include "SampleGrabber.h"

#include <gtest/gtest.h>

namespace {

class ComIdsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test runs in a single-threaded apartment on its own thread; the result is kept so
        // TearDown balances only a successful call.
        com_ = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_TRUE(SUCCEEDED(com_));
    }
    void TearDown() override
    {
        if (SUCCEEDED(com_)) CoUninitialize();
    }

private:
    HRESULT com_ = E_FAIL;
};

} // namespace

TEST_F(ComIdsTest, MsxmlClassesOfferTheirInterfaces)
{
    CComPtr<IXMLDOMDocument2> document;
    ASSERT_EQ(S_OK, document.CoCreateInstance(CLSID_DOMDocument60));
    CComPtr<IXMLDOMDocument2> freeThreaded;
    EXPECT_EQ(S_OK, freeThreaded.CoCreateInstance(CLSID_FreeThreadedDOMDocument60));
    CComPtr<ISAXXMLReader> reader;
    EXPECT_EQ(S_OK, reader.CoCreateInstance(CLSID_SAXXMLReader60));
    CComPtr<IMXWriter> writer;
    ASSERT_EQ(S_OK, writer.CoCreateInstance(CLSID_MXXMLWriter60));
    CComPtr<ISAXContentHandler> handler;
    EXPECT_EQ(S_OK, writer.QueryInterface(&handler));

    // The bindings agree with libuuid's constants where libuuid has them.
    EXPECT_TRUE(IsEqualIID(__uuidof(IXMLDOMNode), IID_IXMLDOMNode));
    EXPECT_TRUE(IsEqualIID(__uuidof(IXMLDOMDocument), IID_IXMLDOMDocument));
    EXPECT_TRUE(IsEqualIID(__uuidof(IXMLDOMNodeList), IID_IXMLDOMNodeList));
    EXPECT_TRUE(IsEqualIID(__uuidof(IXMLDOMNamedNodeMap), IID_IXMLDOMNamedNodeMap));
    EXPECT_TRUE(IsEqualIID(__uuidof(IXMLDOMAttribute), IID_IXMLDOMAttribute));
    EXPECT_TRUE(IsEqualIID(__uuidof(IXMLDOMElement), IID_IXMLDOMElement));
    EXPECT_TRUE(IsEqualIID(__uuidof(IXMLDOMText), IID_IXMLDOMText));
    EXPECT_TRUE(IsEqualIID(__uuidof(IXMLDOMParseError), IID_IXMLDOMParseError));

    // A parsed document hands out elements and its parse error through them.
    VARIANT_BOOL ok = VARIANT_FALSE;
    // loadXML returns S_OK and sets ok to VARIANT_TRUE only when the text parses, so both are
    // checked.
    ASSERT_EQ(S_OK, document->loadXML(const_cast<BSTR>(L"<root a='1'><b/></root>"), &ok));
    EXPECT_EQ(VARIANT_TRUE, ok);
    CComPtr<IXMLDOMElement> root;
    ASSERT_EQ(S_OK, document->get_documentElement(&root));
    CComPtr<IXMLDOMNode> node;
    EXPECT_EQ(S_OK, root.QueryInterface(&node));
    CComPtr<IXMLDOMParseError> parseError;
    EXPECT_EQ(S_OK, document->get_parseError(&parseError));
}

TEST_F(ComIdsTest, DirectShowFiltersOfferTheirInterfaces)
{
    CComPtr<ISampleGrabber> grabber;
    ASSERT_EQ(S_OK, grabber.CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER));
    CComPtr<IBaseFilter> filter;
    EXPECT_EQ(S_OK, grabber.QueryInterface(&filter));
    // A call through the declared ISampleGrabber checks that its method order matches the
    // object's, since a wrong slot would run a different method.
    EXPECT_EQ(S_OK, grabber->SetBufferSamples(FALSE));

    CComPtr<IBaseFilter> renderer;
    EXPECT_EQ(S_OK, renderer.CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER));
}

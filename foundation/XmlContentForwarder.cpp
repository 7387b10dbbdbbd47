/*
 * Implements a SAX content handler that holds a reference to another handler. It passes each
 * callback on with its arguments and result unchanged, except putDocumentLocator, which it answers
 * itself with success and does not pass on. CreateXmlContentForwarder is the only way to make one,
 * so callers use it only through the returned interface.
 */
#include "XmlContentForwarder.h"

#include <atomic>
#include <new>

namespace zel {

namespace {

class CXmlContentForwarder : public ISAXContentHandler {
public:
    // The target must not be null, because every callback except putDocumentLocator calls through
    // it.
    explicit CXmlContentForwarder(ISAXContentHandler* target) : target_(target) {}
    virtual ~CXmlContentForwarder() = default;

    // Only IUnknown and ISAXContentHandler are answered, so the reader sees none of the target's
    // other interfaces.
    HRESULT WINAPI QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISAXContentHandler)) {
            *out = static_cast<ISAXContentHandler*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The atomic count keeps AddRef and Release from losing updates when they come from different
    // threads.
    ULONG WINAPI AddRef() override { return ++refs_; }
    ULONG WINAPI Release() override
    {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // The locator is dropped here, so the target never receives it.
    HRESULT WINAPI putDocumentLocator(ISAXLocator*) override { return S_OK; }
    HRESULT WINAPI startDocument() override { return target_->startDocument(); }
    HRESULT WINAPI endDocument() override { return target_->endDocument(); }
    HRESULT WINAPI startPrefixMapping(const wchar_t* prefix, int prefixLength, const wchar_t* uri, int uriLength) override
    {
        return target_->startPrefixMapping(prefix, prefixLength, uri, uriLength);
    }
    HRESULT WINAPI endPrefixMapping(const wchar_t* prefix, int prefixLength) override
    {
        return target_->endPrefixMapping(prefix, prefixLength);
    }
    HRESULT WINAPI startElement(const wchar_t* uri, int uriLength, const wchar_t* localName, int localLength,
                                const wchar_t* qName, int qLength, ISAXAttributes* attributes) override
    {
        return target_->startElement(uri, uriLength, localName, localLength, qName, qLength, attributes);
    }
    HRESULT WINAPI endElement(const wchar_t* uri, int uriLength, const wchar_t* localName, int localLength,
                              const wchar_t* qName, int qLength) override
    {
        return target_->endElement(uri, uriLength, localName, localLength, qName, qLength);
    }
    HRESULT WINAPI characters(const wchar_t* chars, int length) override { return target_->characters(chars, length); }
    HRESULT WINAPI ignorableWhitespace(const wchar_t* chars, int length) override
    {
        return target_->ignorableWhitespace(chars, length);
    }
    HRESULT WINAPI processingInstruction(const wchar_t* target, int targetLength, const wchar_t* data, int dataLength) override
    {
        return target_->processingInstruction(target, targetLength, data, dataLength);
    }
    HRESULT WINAPI skippedEntity(const wchar_t* name, int length) override { return target_->skippedEntity(name, length); }

private:
    std::atomic<ULONG> refs_{1};
    CComPtr<ISAXContentHandler> target_;
};

} // namespace

CComPtr<ISAXContentHandler> CreateXmlContentForwarder(ISAXContentHandler* target)
{
    CComPtr<ISAXContentHandler> handler;
    // Attach takes over the constructor's initial reference, so the caller receives the handler
    // with a count of one, not two.
    handler.Attach(new CXmlContentForwarder(target));
    return handler;
}

} // namespace zel

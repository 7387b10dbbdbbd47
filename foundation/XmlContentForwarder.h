// A SAX content handler that passes every call on to another handler, except
// that it accepts the document locator itself.
#pragma once

#include "ComIds.h"
#include "ComPtr.h"

namespace zel {

// Wine's MX writer answers putDocumentLocator with E_NOTIMPL, which stops
// the SAX reader before it writes anything; Windows' writer accepts it. The
// writer never needs the locator, so standing in between changes nothing.
CComPtr<ISAXContentHandler> CreateXmlContentForwarder(ISAXContentHandler* target);

} // namespace zel

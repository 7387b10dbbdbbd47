// Whether an address is a page of the store's own web server. Link nodes and
// the banner's link come from outside, so the browser opens nothing else.
#pragma once

#include "StoreServer.h"

// http or https, and exactly the server's host (both compared without case).
bool IsStorePage(const CString& url, const CStoreServer& server);

// Whether an address is a page of the store's own web server. Link nodes and
// the banner's link come from outside, so the browser opens nothing else.
#pragma once

#include "StoreServer.h"

// http or https, and exactly the server's host (both compared without case).
bool IsStorePage(const CString& url, const CStoreServer& server);

// The store's server of this run: the default one, or in a driven run the
// one that KORVID_STORE_SERVER names as "scheme://host" (a test's local
// server, so that a test never reaches the real store).
CStoreServer GetProgramStoreServer();

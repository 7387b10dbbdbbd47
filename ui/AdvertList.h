// The store's advert list: XML elements without a common root in code page
// 932, of which the first `banner` gives the rotation interval in whole
// seconds and its `item` children a picture address and a link each. The
// list comes from the network, so only web addresses are taken, a link must
// lead to the store itself, and the count of pictures is bounded.
#pragma once

#include "CString.h"

#include <string>
#include <vector>

struct CAdvertItem {
    CString image;
    CString link;
};

struct CAdvertList {
    // Rotation period in milliseconds; 0 means no rotation.
    int interval = 0;
    std::vector<CAdvertItem> items;
};

// At most this many items are taken, in document order.
constexpr size_t MAX_ADVERT_ITEMS = 50;

// Parses the list's bytes; false (and an empty list) when they are no XML,
// declare a DTD or hold no `banner` element. Items whose picture address is
// not an http or https address, or whose link is not one on storeHost (a host
// name, optionally with a port, compared without the port and without letter
// case), are left out. The calling thread must have initialised COM.
bool ParseAdvertList(const std::string& bytes, const CString& storeHost, CAdvertList& list);

// The host name of an http or https address (scheme in any letter case),
// without user information (which is refused) or port; false for any other
// address.
bool GetWebAddressHost(const CString& address, CString& host);

#include "StorePage.h"

#include "Text.h"

bool IsStorePage(const CString& url, const CStoreServer& server)
{
    const CString lower = zel::LowerCase(url);
    int start = 0;
    if (zel::StartsWith(lower, L"http://"))
        start = 7;
    else if (zel::StartsWith(lower, L"https://"))
        start = 8;
    else
        return false;
    int end = start;
    while (end < lower.GetLength() && lower[end] != L'/' && lower[end] != L'?' && lower[end] != L'#') ++end;
    // The whole authority must be the host: no user part, no other port.
    return lower.Mid(start, end - start) == zel::LowerCase(server.host);
}

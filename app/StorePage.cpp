/*
 * Decides whether an address belongs to the store server by comparing its whole authority with the
 * server's host, and picks that server from KORVID_STORE_SERVER in driven runs.
 */
#include "StorePage.h"

#include "Environment.h"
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

CStoreServer GetProgramStoreServer()
{
    if (!IsDrivenRun()) return CStoreServer();
    const CString named = GetEnvironment(L"KORVID_STORE_SERVER");
    const int separator = named.Find(L"://");
    if (separator <= 0 || separator + 3 >= named.GetLength()) return CStoreServer();
    return CStoreServer(named.Left(separator), named.Mid(separator + 3));
}

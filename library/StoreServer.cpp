/*
 * Composes page addresses and an upper-case display label from the server's scheme and host.
 */
#include "StoreServer.h"

#include "Text.h"

CString CStoreServer::GetUrl(const CString& path) const
{
    return scheme + L"://" + host + path;
}

CString CStoreServer::GetLabel() const
{
    CString label = zel::StartsWith(zel::LowerCase(host), L"www.") ? zel::SubString(host, 4) : host;
    return label.MakeUpper();
}

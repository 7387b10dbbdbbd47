#include "AdvertList.h"

#include "ComBSTR.h"
#include "Error.h"
#include "Text.h"
#include "XmlAttribute.h"
#include "XmlDocument.h"
#include "XmlNode.h"

#include <cerrno>
#include <cstdint>
#include <cwchar>

namespace {

// The list is Shift-JIS text.
const UINT ADVERT_CODE_PAGE = 932;

// A host, optionally followed by ":port"; false when the port is no number
// or the host is empty.
bool StripPort(const CString& authority, CString& host)
{
    int portStart = authority.GetLength();
    if (authority.Left(1) == L"[") {
        const int close = authority.Find(L']');
        if (close < 0) return false;
        portStart = close + 1;
    } else if (authority.ReverseFind(L':') >= 0) {
        portStart = authority.ReverseFind(L':');
    }
    const CString port = authority.Mid(portStart);
    if (!port.IsEmpty()) {
        if (port[0] != L':' || port.GetLength() < 2 || port.GetLength() > 6) return false;
        for (int i = 1; i < port.GetLength(); ++i)
            if (port[i] < L'0' || port[i] > L'9') return false;
    }
    host = authority.Left(portStart);
    return !host.IsEmpty();
}

// Whole seconds as decimal text, read in 64 bits, to milliseconds as the
// rotation timer takes them: no number, 0 or less means no rotation, and a
// period longer than the timer allows is cut to the longest it allows.
int ParseInterval(const CString& text)
{
    const CString trimmed = zel::Trim(text);
    if (trimmed.IsEmpty()) return 0;
    wchar_t* end = nullptr;
    errno = 0;
    const long long seconds = std::wcstoll(trimmed.GetString(), &end, 10);
    if (end == trimmed.GetString() || *end != L'\0' || seconds <= 0) return 0;
    if (errno == ERANGE || seconds > static_cast<long long>(USER_TIMER_MAXIMUM / 1000))
        return static_cast<int>(USER_TIMER_MAXIMUM);
    return static_cast<int>(seconds * 1000);
}

CString AttributeText(IXMLDOMElement* element, const wchar_t* name)
{
    CComVariant value;
    if (FAILED(element->getAttribute(CComBSTR(name), &value))) return CString();
    return zel::VarToStrDef(value, CString());
}

} // namespace

bool GetWebAddressHost(const CString& address, CString& host)
{
    host.Empty();
    for (int i = 0; i < address.GetLength(); ++i)
        if (address[i] <= L' ' || address[i] == 0x7F) return false;
    const int separator = address.Find(L"://");
    if (separator < 0) return false;
    const CString scheme = address.Left(separator);
    if (scheme.CompareNoCase(L"http") != 0 && scheme.CompareNoCase(L"https") != 0) return false;
    CString authority = address.Mid(separator + 3);
    // Browsers end the host at a backslash too.
    const int authorityEnd = authority.FindOneOf(L"/?#\\");
    if (authorityEnd >= 0) authority = authority.Left(authorityEnd);
    // "http://store@elsewhere/" leads elsewhere while it seems to name the store.
    if (authority.Find(L'@') >= 0) return false;
    return StripPort(authority, host);
}

bool ParseAdvertList(const std::string& bytes, const CString& storeHost, CAdvertList& list)
{
    list = CAdvertList();
    CString storeName;
    if (!StripPort(storeHost, storeName)) return false;

    zel::CError errors;
    const CString text = L"<doc>" + zel::FromCodePage(bytes, ADVERT_CODE_PAGE) + L"</doc>";
    zel::XmlDocumentPtr document = zel::LoadXmlString(text, errors, zel::XmlDtd::Prohibit);
    if (!document) return false;
    const zel::XmlElementPtr root = zel::GetDocumentElement(document);
    if (!root) return false;
    const zel::XmlElementPtr banner = zel::SelectSingleElement(root, L"banner");
    if (!banner) return false;

    list.interval = ParseInterval(AttributeText(banner, L"interval"));
    for (const zel::XmlElementPtr& item : zel::SelectElements(banner, L"item")) {
        if (list.items.size() == MAX_ADVERT_ITEMS) break;
        if (!item) continue;
        CAdvertItem advert{AttributeText(item, L"image"), AttributeText(item, L"link")};
        CString imageHost, linkHost;
        if (!GetWebAddressHost(advert.image, imageHost) || !GetWebAddressHost(advert.link, linkHost) ||
            linkHost.CompareNoCase(storeName) != 0)
            continue;
        list.items.push_back(advert);
    }
    return true;
}

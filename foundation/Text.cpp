#include "Text.h"

namespace zel {

CString LowerCase(const CString& text)
{
    CString copy(text);
    return copy.MakeLower();
}

CString Left(const CString& text, int count)
{
    return text.Left(count);
}

CString SubString(const CString& text, int position)
{
    return text.Mid(position);
}

CString Trim(const CString& text)
{
    CString copy(text);
    return copy.Trim(L" ");
}

bool StartsWith(const CString& text, const CString& prefix)
{
    if (text.IsEmpty() || prefix.IsEmpty() || prefix.GetLength() > text.GetLength()) return false;
    int last = prefix.GetLength() - 1;
    if (text[last] != prefix[last]) return false;
    return wcsncmp(text, prefix, static_cast<size_t>(last)) == 0;
}

CString FormatString(const CString& templateText, const CString& text)
{
    int at = templateText.Find(L"%s");
    if (at < 0) return templateText;
    return templateText.Left(at) + text + templateText.Mid(at + 2);
}

} // namespace zel

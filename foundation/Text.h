// Small text operations; each returns a new text and leaves its argument alone.
#pragma once

#include "CString.h"

#include <string>

namespace zel {

CString LowerCase(const CString& text);
// The first count characters, count clamped to 0..length.
CString Left(const CString& text, int count);
// From the 0-based position to the end.
CString SubString(const CString& text, int position);
// Without leading and trailing U+0020 (other white space stays).
CString Trim(const CString& text);
// True when text is not empty and begins with prefix, compared with case.
bool StartsWith(const CString& text, const CString& prefix);
// The template's one "%s" replaced by text. The template is used as it
// stands: no other '%' in it is interpreted.
CString FormatString(const CString& templateText, const CString& text);

// The text in a code page (CP_THREAD_ACP, 932, ...); characters the code page
// lacks become its default character. Raises std::runtime_error when the
// system cannot convert.
std::string ToCodePage(const CString& text, UINT codePage);
// Bytes in a code page as UTF-16; invalid sequences become replacement
// characters. Raises std::runtime_error when the system cannot convert.
CString FromCodePage(const std::string& bytes, UINT codePage);

} // namespace zel

/*
 * Accepts text only when it is a plain decimal number, then converts it with wcstod.
 */
#include "DecimalText.h"

#include <cwchar>
#include <cwctype>

bool ParseDecimal(const CString& text, double& value)
{
    const std::wstring& s = text.str();
    size_t i = (!s.empty() && (s[0] == L'+' || s[0] == L'-')) ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        // Only ASCII digits count, and a second point fails the text: "-.5" passes, while "+", "."
        // and "1e3" fail.
        if (std::iswdigit(s[i]) && s[i] < 0x80) {
            ++digits;
        } else if (s[i] == L'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    value = std::wcstod(s.c_str(), nullptr);
    return true;
}

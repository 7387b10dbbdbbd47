/*
 * Formats property values: integers with comma groups, sizes as the shell's KB text plus the exact
 * byte count, the parent of a folder path, and a joined folder list that is cut off past a length
 * limit.
 */
#include "PropertyText.h"

#include "Path.h"

#include <shlwapi.h>

namespace PropertyText {

namespace {

const int LOCATION_LIMIT = 1024;

} // namespace

CString FormatNumber(int64_t number)
{
    // Through the unsigned magnitude, so the smallest 64-bit number works too.
    uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    CString digits;
    int count = 0;
    do {
        // Digits are built from the right, with a comma before every fourth: 1234567 gives
        // "1,234,567", and 0 gives "0" because the loop runs once.
        if (count > 0 && count % 3 == 0) digits.Insert(0, L',');
        digits.Insert(0, static_cast<wchar_t>(L'0' + magnitude % 10));
        magnitude /= 10;
        ++count;
    } while (magnitude);
    if (number < 0) digits.Insert(0, L'-');
    return digits;
}

CString FormatSize(uint64_t bytes, const CString& unit)
{
    wchar_t kilobytes[64] = {};
    ::StrFormatKBSizeW(static_cast<LONGLONG>(bytes), kilobytes, 64);
    return CString(kilobytes) + L" (" + FormatNumber(static_cast<int64_t>(bytes)) + L" " + unit + L")";
}

CString ParentLocation(const CString& folderPath)
{
    // The trailing delimiter goes first, so the last one found comes before the folder's own name.
    const CString folder = zel::RemovePathDelimiter(folderPath);
    const int last = zel::LastDelimiter(L"\\:", folder);
    return zel::RemovePathDelimiter(folder.Left(last));
}

CString JoinLocations(const std::set<CString>& folders)
{
    CString line;
    for (const CString& folder : folders) {
        if (!line.IsEmpty()) line += L" ";
        line += folder;
        // The limit is checked after each folder is added, so the line can pass 1024 by one folder
        // plus " ...".
        if (line.GetLength() > LOCATION_LIMIT) {
            line += L" ...";
            break;
        }
    }
    return line;
}

} // namespace PropertyText

// Core Foundation stand-in: creation, editing, comparison and case mapping.
#include "CFStringObject.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <wctype.h>

namespace cfstandin {

// The new string holds one reference, from the field's initial value. CFRelease deletes it when
// the count reaches zero.
CFMutableStringRef NewString(std::u16string units)
{
    CFMutableStringRef text = new __CFString;
    text->units = std::move(units);
    return text;
}

} // namespace cfstandin

using cfstandin::NewString;
using cfstandin::Units;

namespace {

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The C.UTF-8 locale maps case for all of Unicode, independent of the process locale.
locale_t UnicodeLocale()
{
    // Created once on first use and kept for the life of the process.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

// Maps each code point to one code point of the same UTF-16 length, so that
// positions in the mapped text are positions in the original.
template <typename Map>
void MapCase(std::u16string& units, Map map)
{
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A high surrogate followed by a low one is mapped as one code point. An unpaired
        // surrogate goes to map alone.
        bool pair = IsHighSurrogate(c) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]);
        if (pair)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        char32_t mapped = static_cast<char32_t>(map(static_cast<wint_t>(c), UnicodeLocale()));
        // A result that would change the UTF-16 length is dropped and the unit left as it is. That
        // covers a pair mapped into the BMP, a BMP unit mapped past it, or a mapping to a
        // surrogate.
        if (pair && mapped >= 0x10000) {
            units[i] = static_cast<char16_t>(0xD800 + ((mapped - 0x10000) >> 10));
            units[i + 1] = static_cast<char16_t>(0xDC00 + ((mapped - 0x10000) & 0x3FF));
        } else if (!pair && mapped < 0x10000 && !IsHighSurrogate(mapped) && !IsLowSurrogate(mapped)) {
            units[i] = static_cast<char16_t>(mapped);
        }
        if (pair)
            ++i;
    }
}

std::u16string Folded(const std::u16string& units)
{
    std::u16string folded = units;
    // Case-insensitive comparison and search fold by uppercasing both sides.
    MapCase(folded, towupper_l);
    return folded;
}

bool IsWhitespace(char16_t u)
{
    // The test is made unit by unit, so only BMP white space counts. It covers tab through CR,
    // space, NEL, no-break space, the Unicode space separators, and the line and paragraph
    // separators.
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680
        || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F
        || u == 0x3000;
}

// The leading ASCII part of the text, where the numbers of CFStringGetIntValue
// and CFStringGetDoubleValue can be.
std::string AsciiPrefix(CFStringRef text)
{
    std::string ascii;
    // Stops at the first unit of 0x80 or more. Text that starts with a non-ASCII character yields
    // an empty prefix and a value of 0.
    for (char16_t u : Units(text)) {
        if (u >= 0x80)
            break;
        ascii += static_cast<char>(u);
    }
    return ascii;
}

} // namespace

void CFRelease(CFTypeRef object)
{
    // Every object is taken to be a string, and a null object is ignored.
    auto text = const_cast<__CFString*>(static_cast<const __CFString*>(object));
    if (text && --text->references == 0)
        delete text;
}

CFTypeRef CFRetain(CFTypeRef object)
{
    if (object)
        ++const_cast<__CFString*>(static_cast<const __CFString*>(object))->references;
    return object;
}

CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex)
{
    return NewString(std::u16string());
}

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef text)
{
    return NewString(text ? Units(text) : std::u16string());
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex count)
{
    return NewString(chars && count > 0 ? std::u16string(reinterpret_cast<const char16_t*>(chars), count) : std::u16string());
}

CFStringRef CFStringCreateWithSubstring(CFAllocatorRef, CFStringRef text, CFRange range)
{
    // substr throws std::out_of_range when location is past the end, and shortens a length that
    // runs past it.
    return NewString(Units(text).substr(range.location, range.length));
}

CFIndex CFStringGetLength(CFStringRef text)
{
    return static_cast<CFIndex>(Units(text).size());
}

UniChar CFStringGetCharacterAtIndex(CFStringRef text, CFIndex index)
{
    // at throws std::out_of_range for an index outside the text.
    return Units(text).at(index);
}

void CFStringGetCharacters(CFStringRef text, CFRange range, UniChar* buffer)
{
    std::copy_n(Units(text).begin() + range.location, range.length, buffer);
}

const UniChar* CFStringGetCharactersPtr(CFStringRef text)
{
    // Points into the text's own buffer, so an edit of the text can invalidate it.
    return reinterpret_cast<const UniChar*>(Units(text).data());
}

void CFStringAppend(CFMutableStringRef text, CFStringRef appended)
{
    Units(text) += Units(appended);
}

void CFStringAppendCharacters(CFMutableStringRef text, const UniChar* chars, CFIndex count)
{
    Units(text).append(reinterpret_cast<const char16_t*>(chars), count);
}

void CFStringInsert(CFMutableStringRef text, CFIndex index, CFStringRef inserted)
{
    Units(text).insert(index, Units(inserted));
}

void CFStringDelete(CFMutableStringRef text, CFRange range)
{
    Units(text).erase(range.location, range.length);
}

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options)
{
    // Compares UTF-16 units as unsigned numbers, not code points, so U+1F600 (starting 0xD83D)
    // sorts before U+E000.
    int result = (options & kCFCompareCaseInsensitive) ? Folded(Units(a)).compare(Folded(Units(b)))
                                                      : Units(a).compare(Units(b));
    return result < 0 ? kCFCompareLessThan : result > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

CFRange CFStringFind(CFStringRef text, CFStringRef found, CFOptionFlags options)
{
    CFRange result;
    if (!CFStringFindWithOptions(text, found, CFRangeMake(0, CFStringGetLength(text)), options, &result))
        return CFRangeMake(kCFNotFound, 0);
    return result;
}

// Case folding maps one unit to one unit, so a match in the folded text has
// the same position and length in the original.
Boolean CFStringFindWithOptions(CFStringRef text, CFStringRef found, CFRange range, CFOptionFlags options,
                                CFRange* result)
{
    if (Units(found).empty())
        return false;
    std::u16string within = Units(text).substr(range.location, range.length);
    bool ignoreCase = options & kCFCompareCaseInsensitive;
    // For example, take text "xxABC", range (2, 3) and found "b" with case ignored. within is
    // "ABC", the folded find gives 1, and the result is (3, 1).
    size_t at = ignoreCase ? Folded(within).find(Folded(Units(found))) : within.find(Units(found));
    if (at == std::u16string::npos)
        return false;
    if (result)
        *result = CFRangeMake(range.location + static_cast<CFIndex>(at), CFStringGetLength(found));
    return true;
}

void CFStringLowercase(CFMutableStringRef text, CFLocaleRef)
{
    MapCase(Units(text), towlower_l);
}

void CFStringUppercase(CFMutableStringRef text, CFLocaleRef)
{
    MapCase(Units(text), towupper_l);
}

void CFStringTrimWhitespace(CFMutableStringRef text)
{
    std::u16string& units = Units(text);
    size_t end = units.size();
    // Trailing white space is cut first, then leading white space, stopping at end. All-white text
    // becomes empty, and " abc\n" becomes "abc".
    while (end > 0 && IsWhitespace(units[end - 1]))
        --end;
    size_t begin = 0;
    while (begin < end && IsWhitespace(units[begin]))
        ++begin;
    units = units.substr(begin, end - begin);
}

int32_t CFStringGetIntValue(CFStringRef text)
{
    std::string ascii = AsciiPrefix(text);
    // Only space, tab, CR and LF are skipped before the optional sign.
    size_t i = ascii.find_first_not_of(" \t\r\n");
    if (i == std::string::npos)
        return 0;
    bool negative = ascii[i] == '-';
    if (ascii[i] == '-' || ascii[i] == '+')
        ++i;
    long long value = 0;
    for (; i < ascii.size() && ascii[i] >= '0' && ascii[i] <= '9'; ++i)
        value = std::min(value * 10 + (ascii[i] - '0'), 1LL << 31);
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

double CFStringGetDoubleValue(CFStringRef text)
{
    // The C locale makes "." the decimal point whatever the process locale is. strtod_l skips
    // leading white space and gives 0 when no number is found.
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return strtod_l(AsciiPrefix(text).c_str(), nullptr, c);
}

void CFShow(CFTypeRef object)
{
    auto text = static_cast<CFStringRef>(object);
    // Text with an unpaired surrogate cannot be encoded and prints as an empty line.
    std::string bytes = text ? cfstandin::EncodeUtf8(Units(text)).value_or("") : "(null)";
    std::fprintf(stderr, "%s\n", bytes.c_str());
}

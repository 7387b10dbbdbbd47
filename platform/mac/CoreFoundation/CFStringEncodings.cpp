// Core Foundation stand-in: conversions between the UTF-16 text and bytes in
// UTF-8 or the Mac Japanese encoding. iconv has no Mac Japanese; its CP932
// decodes the same two-byte characters, the NEC specials of row 13 (such as
// circled digits) included, which plain Shift_JIS refuses.
#include "CFStringObject.h"

#include <cstring>
#include <iconv.h>

using cfstandin::Units;

namespace {

// iconv's name for Mac Japanese, used in both directions and for the availability test.
const char* const JAPANESE_ICONV_NAME = "CP932";

bool IsAvailableInIconv(const char* name)
{
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

// Runs the whole input through iconv; nothing when any byte is invalid.
std::optional<std::string> Iconv(const char* to, const char* from, const std::string& input)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // The whole input is converted in one call into a buffer of four bytes per input byte plus 16.
    std::string output(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    if (result != static_cast<size_t>(-1))
        result = iconv(cd, nullptr, nullptr, &out, &outLeft);
    iconv_close(cd);
    // An invalid or incomplete byte sequence makes iconv return -1, and leftover input also counts
    // as failure. Both give nothing rather than a partial result.
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

std::optional<std::u16string> Decode(const char* bytes, size_t count, CFStringEncoding encoding)
{
    if (encoding == kCFStringEncodingUTF8)
        return cfstandin::DecodeUtf8(bytes, count);
    if (encoding != kCFStringEncodingMacJapanese)
        return std::nullopt;
    auto utf16 = Iconv("UTF-16LE", JAPANESE_ICONV_NAME, std::string(bytes, count));
    if (!utf16)
        return std::nullopt;
    // iconv wrote little-endian byte pairs, so bytes 0x42 0x30 become the unit 0x3042.
    std::u16string units(utf16->size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<uint8_t>((*utf16)[2 * i]) | static_cast<uint8_t>((*utf16)[2 * i + 1]) << 8);
    return units;
}

std::optional<std::string> Encode(const std::u16string& units, CFStringEncoding encoding)
{
    // Conversion to UTF-8 comes first for both targets, so an unpaired surrogate fails even for
    // Mac Japanese.
    auto utf8 = cfstandin::EncodeUtf8(units);
    if (!utf8 || encoding == kCFStringEncodingUTF8)
        return utf8;
    if (encoding != kCFStringEncodingMacJapanese)
        return std::nullopt;
    return Iconv(JAPANESE_ICONV_NAME, "UTF-8", *utf8);
}

} // namespace

namespace cfstandin {

std::optional<std::u16string> DecodeUtf8(const char* bytes, size_t count)
{
    std::u16string units;
    // Each byte yields at most one UTF-16 unit (four bytes give two), so count units are enough.
    units.reserve(count);
    auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    for (size_t i = 0; i < count;) {
        uint8_t lead = byte(i);
        // The lead byte gives the sequence length. A continuation byte (10xxxxxx) or 0xF8 and up
        // as a lead gives 0 and fails.
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + length > count)
            return std::nullopt;
        // Keeps the lead's payload bits. For 0xE3 (length 3), 0x7F >> 3 = 0x0F gives 3. The
        // continuations 0x81 0x82 then make 3<<6|1 = 0xC1, then 0xC1<<6|2 = 0x3042.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, values past U+10FFFF and surrogate code points. For example, C0
        // 80 decodes to 0, below the 0x80 a two-byte form needs.
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        if (c >= 0x10000) {
            // A supplementary code point becomes a surrogate pair: U+1F600 minus 0x10000 is
            // 0xF600, giving 0xD83D and 0xDE00.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
        i += length;
    }
    return units;
}

std::optional<std::string> EncodeUtf8(const std::u16string& units)
{
    std::string bytes;
    bytes.reserve(units.size() * 3);
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A high surrogate followed by a low one joins into one code point. Any other surrogate
        // fails the whole encoding.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            return std::nullopt;
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

} // namespace cfstandin

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const uint8_t* bytes, CFIndex count,
                                    CFStringEncoding encoding, Boolean)
{
    // A negative count is taken as zero and gives an empty string. A new string starts with one
    // reference.
    auto units = Decode(reinterpret_cast<const char*>(bytes), count > 0 ? count : 0, encoding);
    return units ? cfstandin::NewString(std::move(*units)) : nullptr;
}

void CFStringAppendCString(CFMutableStringRef text, const char* bytes, CFStringEncoding encoding)
{
    // Reads up to the terminating zero of bytes.
    if (auto units = Decode(bytes, std::strlen(bytes), encoding))
        Units(text) += *units;
}

Boolean CFStringIsEncodingAvailable(CFStringEncoding encoding)
{
    // The iconv test runs once, on the first call, and its answer is kept.
    static const bool japanese = IsAvailableInIconv(JAPANESE_ICONV_NAME);
    return encoding == kCFStringEncodingUTF8 || (encoding == kCFStringEncodingMacJapanese && japanese);
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
{
    // UTF-8 gets three bytes per UTF-16 unit (a pair's four bytes fit in its six); any other
    // encoding gets two. Neither count includes the terminating zero.
    return encoding == kCFStringEncodingUTF8 ? length * 3 : length * 2;
}

Boolean CFStringGetCString(CFStringRef text, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    auto bytes = Encode(Units(text), encoding);
    // One byte is needed past the text for its zero, so "abc" fits only when bufferSize is at
    // least 4.
    if (!bytes || static_cast<CFIndex>(bytes->size()) + 1 > bufferSize)
        return false;
    std::memcpy(buffer, bytes->c_str(), bytes->size() + 1);
    return true;
}

CFIndex CFStringGetMaximumSizeOfFileSystemRepresentation(CFStringRef text)
{
    // The added one is for the terminating zero that CFStringGetCString writes.
    return CFStringGetMaximumSizeForEncoding(CFStringGetLength(text), kCFStringEncodingUTF8) + 1;
}

// Linux file names are the UTF-8 bytes as they stand (no decomposition as on the Mac).
Boolean CFStringGetFileSystemRepresentation(CFStringRef text, char* buffer, CFIndex bufferSize)
{
    return CFStringGetCString(text, buffer, bufferSize, kCFStringEncodingUTF8);
}

// The byte-string helpers of Util.h.
#include "Util.h"

namespace zel {

namespace {

// Bytes 0x81 to 0x9F and 0xE0 to 0xFC begin a two-byte Shift-JIS character.
bool IsShiftJisLead(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The second byte of a pair lies in 0x40 to 0x7E or 0x80 to 0xFC.
bool IsShiftJisTrail(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

} // namespace

std::string ShiftJisToUtf8(const std::string& bytes)
{
    // Only the bytes before the first zero are decoded.
    std::string text = bytes.substr(0, bytes.find('\0'));
    if (CFStringIsEncodingAvailable(kCFStringEncodingMacJapanese)) {
        CFStringRef decoded = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const uint8_t*>(text.data()),
                                                      static_cast<CFIndex>(text.size()), kCFStringEncodingMacJapanese, false);
        // Bytes the encoding rejects give a null string and so an empty result.
        if (!decoded)
            return std::string();
        std::string utf8 = CFString(decoded).ToString();
        CFRelease(decoded);
        return utf8;
    }
    // Without the encoding, every two-byte character is shown as "??".
    std::string masked = bytes;
    for (size_t i = 0; i + 1 < masked.size(); ++i) {
        if (IsShiftJisLead(masked[i]) && IsShiftJisTrail(masked[i + 1])) {
            masked[i] = masked[i + 1] = '?';
            ++i;
        }
    }
    return masked;
}

std::vector<std::string> SplitAscii(const std::string& bytes)
{
    std::vector<std::string> items;
    std::string item;
    // The appended space flushes the last run; spaces, control bytes and bytes above 0x7F end a
    // run, and repeated ones add no empty items, so "ab  c" gives "ab" and "c".
    for (unsigned char byte : bytes + ' ') {
        if (byte >= 0x21 && byte <= 0x7F) {
            item += static_cast<char>(byte);
        } else if (!item.empty()) {
            items.push_back(item);
            item.clear();
        }
    }
    return items;
}

std::vector<std::string> Split(const std::string& bytes, char separator, bool multibyte)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == separator) {
            // Adjacent separators give empty pieces, so "a,,b" gives "a", "", "b".
            pieces.push_back(piece);
            piece.clear();
            continue;
        }
        piece += bytes[i];
        // The byte after a lead byte joins it even when it equals the separator, so 0x95 0x5C
        // stays whole when splitting at '\\'; a lead byte at the end stands alone.
        if (multibyte && IsShiftJisLead(bytes[i]) && i + 1 < bytes.size())
            piece += bytes[++i];
    }
    pieces.push_back(piece);
    return pieces;
}

std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') {
            line += bytes[i];
            continue;
        }
        // CR LF counts as one break, so "a\r\nb" gives "a" and "b", while "a\n" gives "a" and ""
        // and an empty input gives one empty line.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.push_back(line);
        line.clear();
    }
    lines.push_back(line);
    return lines;
}

} // namespace zel

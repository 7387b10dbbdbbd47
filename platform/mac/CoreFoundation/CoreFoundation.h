// Core Foundation's string functions, the part the Mac programs use, over a
// reference-counted UTF-16 buffer. Linux has no Core Foundation; on a Mac the
// system framework's header takes this one's place.
#pragma once

#include <cstdint>

typedef unsigned char Boolean;
typedef long CFIndex;
typedef unsigned long CFOptionFlags;
typedef uint32_t CFStringEncoding;
typedef uint16_t UniChar;
typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFLocale* CFLocaleRef;
typedef const struct __CFString* CFStringRef;
typedef struct __CFString* CFMutableStringRef;

struct CFRange {
    CFIndex location;
    CFIndex length;
};
inline CFRange CFRangeMake(CFIndex location, CFIndex length) { return CFRange{location, length}; }

enum { kCFNotFound = -1 };
enum CFComparisonResult { kCFCompareLessThan = -1, kCFCompareEqualTo = 0, kCFCompareGreaterThan = 1 };
enum { kCFCompareCaseInsensitive = 1 };
enum : CFStringEncoding {
    kCFStringEncodingMacJapanese = 1,
    kCFStringEncodingUTF8 = 0x08000100,
};
#define kCFAllocatorDefault ((CFAllocatorRef)nullptr)

void CFRelease(CFTypeRef object);
CFTypeRef CFRetain(CFTypeRef object);

CFMutableStringRef CFStringCreateMutable(CFAllocatorRef allocator, CFIndex maxLength);
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef allocator, CFIndex maxLength, CFStringRef text);
// Null when the bytes are not valid in the encoding.
CFStringRef CFStringCreateWithBytes(CFAllocatorRef allocator, const uint8_t* bytes, CFIndex count,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef allocator, const UniChar* chars, CFIndex count);
CFStringRef CFStringCreateWithSubstring(CFAllocatorRef allocator, CFStringRef text, CFRange range);

CFIndex CFStringGetLength(CFStringRef text);
UniChar CFStringGetCharacterAtIndex(CFStringRef text, CFIndex index);
void CFStringGetCharacters(CFStringRef text, CFRange range, UniChar* buffer);
const UniChar* CFStringGetCharactersPtr(CFStringRef text);

void CFStringAppend(CFMutableStringRef text, CFStringRef appended);
// Appends nothing when the bytes are not valid in the encoding.
void CFStringAppendCString(CFMutableStringRef text, const char* bytes, CFStringEncoding encoding);
void CFStringAppendCharacters(CFMutableStringRef text, const UniChar* chars, CFIndex count);
void CFStringInsert(CFMutableStringRef text, CFIndex index, CFStringRef inserted);
void CFStringDelete(CFMutableStringRef text, CFRange range);

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options);
CFRange CFStringFind(CFStringRef text, CFStringRef found, CFOptionFlags options);
// Searches within range; the found range is a range of the text itself.
Boolean CFStringFindWithOptions(CFStringRef text, CFStringRef found, CFRange range, CFOptionFlags options,
                                CFRange* result);

// Locale-independent case mapping, one code point to one code point.
void CFStringLowercase(CFMutableStringRef text, CFLocaleRef locale);
void CFStringUppercase(CFMutableStringRef text, CFLocaleRef locale);
// Removes Unicode white space and line ends from both ends.
void CFStringTrimWhitespace(CFMutableStringRef text);

int32_t CFStringGetIntValue(CFStringRef text);
double CFStringGetDoubleValue(CFStringRef text);

Boolean CFStringIsEncodingAvailable(CFStringEncoding encoding);
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
// False when the text cannot be represented in the encoding or does not fit
// the buffer (with its terminating zero).
Boolean CFStringGetCString(CFStringRef text, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
CFIndex CFStringGetMaximumSizeOfFileSystemRepresentation(CFStringRef text);
Boolean CFStringGetFileSystemRepresentation(CFStringRef text, char* buffer, CFIndex bufferSize);

// Writes the text to the console (standard error).
void CFShow(CFTypeRef object);
